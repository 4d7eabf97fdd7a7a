// The switch between the metal (gradient) look and the plain look of a window's controls.
#pragma once

class QWidget;

// Switches every gradient panel, button and graphic button inside `control` (at any depth) to
// the metal (gradient) look or the plain look; other controls are left alone.
void ApplyMetalLook(QWidget *control, bool metal);
