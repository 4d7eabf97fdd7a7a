// The sunken frame and background shared by the library's entry fields (edit, number, combo).
#pragma once

class QPainter;
class QRect;
class QWidget;

enum class FrameBorderStyle { bsNone, bsSingle };

// Width of the frame on each side.
int KivFieldFrameWidth(const QWidget *field, FrameBorderStyle border);
// Paints the background (grey when read-only, as the platform shows fields that cannot be
// typed into) and, with bsSingle, the sunken frame.
void KivPaintFieldFrame(QPainter &painter, const QWidget *field, FrameBorderStyle border,
                        bool readOnly);
