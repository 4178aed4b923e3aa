/*
 * Builds the pieces that the panel pages and the dialogs share: sunken bars in the panel colour,
 * two-row bars, flat picture buttons that take no focus, and a spin field whose number cannot be
 * typed. makeTwoRowBar hands back its button row as a layout that is not yet inside `rows`.
 * StepSpinBox turns a left click on its read-only text, Alt+Down and F4 into a pop-up slider that
 * writes straight into the field, and spinValueFor brings any double into a spin field's range.
 */
#include "widgets/PanelWidgets.h"

#include "widgets/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace morvane {

QFrame* makeBar(const QString& objectName, int height, QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(objectName);
    bar->setFixedHeight(height);
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Sunken);
    // Without auto-fill the palette's Window colour would not be painted behind the bar.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    bar->setPalette(palette);
    return bar;
}

TwoRowBar makeTwoRowBar(const QString& objectName, int height, QWidget* parent)
{
    QFrame* bar = makeBar(objectName, height, parent);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(6, 3, 4, 3);
    rows->setSpacing(3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    return {bar, rows, buttons};
}

QToolButton* makePictureButton(const QString& objectName, const QString& iconName,
                               const QString& hint, QSize size, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    if (!iconName.isEmpty()) {
        button->setIcon(programIcon(iconName));
        // The icon is 6 pixels smaller than the button, so a 30x30 button shows a 24x24 icon with
        // a 3-pixel border.
        button->setIconSize(size - QSize(6, 6));
    }
    button->setToolTip(hint);
    button->setFixedSize(size);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

StepSpinBox::StepSpinBox(const QString& objectName, int minimum, int maximum, int value,
                         QWidget* parent)
    : QSpinBox(parent)
{
    setObjectName(objectName);
    setRange(minimum, maximum);
    setSingleStep(1);
    setValue(value);
    lineEdit()->setReadOnly(true);
    lineEdit()->setCursor(Qt::PointingHandCursor);
    // The filter sees clicks on the text before the line edit handles them.
    lineEdit()->installEventFilter(this);
    setAlignment(Qt::AlignRight);
}

bool StepSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left press on an enabled field counts; returning true swallows it, so the line edit
    // never places a cursor.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isEnabled()) {
        showTrackBar();
        return true;
    }
    return QSpinBox::eventFilter(watched, event);
}

void StepSpinBox::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier);
    // All other keys, the arrows among them, go on to step the value as usual.
    if (altDown || event->key() == Qt::Key_F4) {
        showTrackBar();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void StepSpinBox::showTrackBar()
{
    // A Qt::Popup closes on any click outside it, and WA_DeleteOnClose then deletes it, so each
    // call builds a new one.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("SpinTrackBar"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(2, 4, 2, 4);
    auto* slider = new QSlider(Qt::Vertical, popup);
    slider->setObjectName(QStringLiteral("SpinTrackBarSlider"));
    slider->setRange(minimum(), maximum());
    slider->setSingleStep(1);
    // A tenth of the range, at least 1: a range of 1..25 gives a page step of 2.
    slider->setPageStep(qMax(1, (maximum() - minimum()) / 10));
    slider->setValue(value());
    slider->setFixedHeight(160);
    layout->addWidget(slider, 0, Qt::AlignHCenter);
    // Every move of the slider sets the field, which emits valueChanged; the connection is dropped
    // with the spin box.
    connect(slider, &QSlider::valueChanged, this, &QSpinBox::setValue);
    popup->adjustSize();
    popup->setFixedWidth(qMax(popup->width(), 28));

    // Under the field's right end, or above it where the screen ends.
    QPoint at = mapToGlobal(QPoint(width() - popup->width(), height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // When the popup would pass the bottom of the available area, it goes above the field, its
        // bottom meeting the field's top.
        if (at.y() + popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        at.setX(qBound(area.left(), at.x(), area.right() - popup->width()));
    }
    popup->move(at);
    popup->show();
    slider->setFocus(Qt::PopupFocusReason);
}

int spinValueFor(const QSpinBox& spin, double value)
{
    // NaN has no place in the range and gives the minimum.
    if (std::isnan(value))
        return spin.minimum();
    // Clamping before rounding keeps lround inside int: with a range of 0..100, 57.5 gives 58, -3
    // gives 0 and 1e12 gives 100.
    const double held = std::clamp(value, double(spin.minimum()), double(spin.maximum()));
    return int(std::lround(held));
}

} // namespace morvane
