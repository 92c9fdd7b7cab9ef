#pragma once

#include "image/ui/zoom.h"

#include <QObject>
#include <QPointF>

namespace widgets {
class ScrollBox;
}

namespace image {

class ImageControl;

// Zooms the preview inside its scroll box: Ctrl with the wheel over the box, or the window's keys
// through the slots. The picture point under `anchor` (in the box's viewport; its centre when the
// pointer is elsewhere) stays where it is. A zoomed preview that fits a direction is centred in
// it, one that does not starts at the box's edge; back at zoom 1 the window's own placement
// rules apply.
class PreviewZoom : public QObject {
    Q_OBJECT
public:
    PreviewZoom(widgets::ScrollBox& box, ImageControl& preview);

    void zoomIn();
    void zoomOut();
    void actualSize();
    // The largest zoom that shows the whole picture in the box.
    void fit();
    void setZoom(Zoom zoom, QPointF anchor);

signals:
    // After the zoom changed, so that the window can place what it places.
    void zoomChanged(Zoom zoom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pointer in the viewport when it is over it, else the viewport's centre.
    QPointF keyAnchor() const;

    widgets::ScrollBox& m_box;
    ImageControl& m_preview;
    // Wheel turns not yet worth a step (fine-grained wheels and touchpads).
    int m_wheelRest = 0;
};

} // namespace image
