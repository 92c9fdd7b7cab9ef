/*
 * Lays numbered labels side by side on a bar and reports which one was pressed. The entries in
 * m_panels pair each label with the width asked for, and layoutPanels turns those widths into
 * geometry whenever a panel is added, a width changes or the bar is resized. Shrinking leaves the
 * stored widths untouched, so they apply again once the bar is wide enough.
 */
#include "widgets/status_bar.h"

#include <QLabel>
#include <QMouseEvent>

namespace widgets {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setAccessibleName("Status bar");
}

void StatusBar::addPanel(int width, Qt::Alignment alignment, const QString& text) {
    auto* label = new QLabel(text, this);
    // The name is built from the bar's object name at this moment, so that name has to be set
    // before panels are added.
    label->setObjectName(QStringLiteral("%1.panel%2").arg(objectName()).arg(m_panels.size()));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(2, 0, 2, 0);
    m_panels.push_back({label, width});
    layoutPanels();
}

int StatusBar::panelWidth(int index) const {
    return m_panels.at(index).width;
}

void StatusBar::setPanelWidth(int index, int width) {
    m_panels.at(index).width = width;
    layoutPanels();
}

QString StatusBar::panelText(int index) const {
    return m_panels.at(index).label->text();
}

void StatusBar::setPanelText(int index, const QString& text) {
    m_panels.at(index).label->setText(text);
}

const QLabel* StatusBar::panel(int index) const {
    return m_panels.at(index).label;
}

void StatusBar::resizeEvent(QResizeEvent*) {
    layoutPanels();
}

void StatusBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        if (m_panels[i].label->geometry().contains(at)) {
            emit panelClicked(static_cast<int>(i));
        }
    }
}

void StatusBar::layoutPanels() {
    // On a bar narrower than its panels, every panel gives up the same share of its width, so
    // that the last one does not vanish.
    long long wanted = 0;
    for (const Entry& entry : m_panels) {
        wanted += std::max(0, entry.width);
    }
    const bool shrink = wanted > width();
    int left = 0;
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        const bool last = i + 1 == m_panels.size();
        int panelWidth = std::max(0, m_panels[i].width);
        if (shrink) {
            // Widths of 100, 100 and 200 on a bar of 200 become 50 and 50, and the last panel then
            // takes the remaining 100. The product is formed in long long so that it cannot
            // overflow int.
            panelWidth = static_cast<int>(panelWidth * static_cast<long long>(width()) / wanted);
        }
        if (last) {
            panelWidth = std::max(0, width() - left);
        }
        m_panels[i].label->setGeometry(left, 0, panelWidth, height());
        left += panelWidth;
    }
}

} // namespace widgets
