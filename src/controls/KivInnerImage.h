// The picture of a panel or button: the image, its left offset, visibility and transparency.
#pragma once

#include <QObject>
#include <QPixmap>

class TKivInnerImage : public QObject
{
    Q_OBJECT
public:
    explicit TKivInnerImage(QObject *parent = nullptr);

    // Drawn as it is (bitmaps, JPEG pictures and icons loaded as pixmaps).
    const QPixmap &Picture() const { return m_picture; }
    void SetPicture(const QPixmap &picture);
    // Loads the picture from a file; false (picture unchanged) when it cannot be read.
    bool LoadFromFile(const QString &fileName);
    // Distance of the picture from the control's left edge [8].
    int Left() const { return m_left; }
    void SetLeft(int left);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // The picture's transparent colour (its bottom-left pixel) lets the background show.
    bool TransParent() const { return m_transparent; }
    void SetTransParent(bool transparent);

    // The picture as it is drawn: with the transparent colour masked out when TransParent.
    QPixmap drawnPicture() const;

signals:
    void changed();

private:
    QPixmap m_picture;
    int m_left = 8;
    bool m_visible = true;
    bool m_transparent = false;
};
