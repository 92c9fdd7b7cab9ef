#pragma once

#include <QWidget>
#include <vector>

class QLabel;

namespace widgets {

// A bar of numbered text panels laid side by side from the left. Every panel but the last keeps
// its width; the last one reaches the bar's right end. Each panel is a label, so its text reaches
// assistive technology.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel at the right with the given width, text alignment and text.
    void addPanel(int width, Qt::Alignment alignment, const QString& text);
    int panelCount() const { return static_cast<int>(m_panels.size()); }

    int panelWidth(int index) const;
    void setPanelWidth(int index, int width);
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // The label of one panel, as placed on the bar.
    const QLabel* panel(int index) const;

signals:
    // A press of the left mouse button on panel `index`.
    void panelClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Entry {
        QLabel* label;
        int width;
    };
    void layoutPanels();

    std::vector<Entry> m_panels;
};

} // namespace widgets
