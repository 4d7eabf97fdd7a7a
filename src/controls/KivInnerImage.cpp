// The picture of a panel or button.
#include "KivInnerImage.h"

#include <QImage>

// Keeps a picture with its placement settings and reports changes through changed(), while the
// masked version is derived afresh on request and the stored pixmap stays as it was.
TKivInnerImage::TKivInnerImage(QObject *parent)
    : QObject(parent)
{}

void TKivInnerImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    emit changed();
}

bool TKivInnerImage::LoadFromFile(const QString &fileName)
{
    QPixmap picture;
    if (!picture.load(fileName))
        return false;
    SetPicture(picture);
    return true;
}

void TKivInnerImage::SetLeft(int left)
{
    if (m_left == left)
        return;
    m_left = left;
    emit changed();
}

void TKivInnerImage::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit changed();
}

void TKivInnerImage::SetTransParent(bool transparent)
{
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    emit changed();
}

QPixmap TKivInnerImage::drawnPicture() const
{
    if (!m_transparent || m_picture.isNull())
        return m_picture;
    // ARGB32 holds one QRgb per pixel, which the scanLine() cast below relies on.
    QImage image = m_picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // Read before the loop, which clears this very pixel. The match is exact, alpha included, so
    // near shades, such as JPEG noise around the key colour, stay visible.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}
