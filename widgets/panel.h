#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace widgets {

enum class Bevel { None, Raised, Lowered };

// A container with an outer and an inner bevel, a border, an optional centred caption, and docked
// children (see AlignChildren). Its client area lies inside the border and the bevels, so a
// 392-wide panel with two 3-pixel bevels docks its children in 380 pixels.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    void setBevelOuter(Bevel bevel);
    void setBevelInner(Bevel bevel);
    void setBevelWidth(int width);
    void setBorderWidth(int width);
    // A tile-style edge drawn around the panel, inside the bevels' place.
    void setTileFrame(bool on);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // The panel paints its own background in this colour rather than showing its parent's.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    // For a panel that shows a colour: its accessible description follows the background colour,
    // as `describe` words it.
    void setColorDescription(std::function<QString(const QColor&)> describe);

    QRect clientRect() const;
    void realign();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int frameWidth() const;

    Bevel m_outer = Bevel::Raised;
    Bevel m_inner = Bevel::None;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    bool m_tileFrame = false;
    QString m_caption;
    QColor m_background;
    std::function<QString(const QColor&)> m_describeColor;
};

} // namespace widgets
