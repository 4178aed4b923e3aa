/*
 * Creates a hidden QLabel for each message number, named 'Label<number>', as a direct child of the
 * owner, and later rewrites their texts in the chosen language.
 */
#include "widgets/MessageLabels.h"

#include "workspace/MessageTexts.h"

#include <QLabel>

namespace morvane::MessageLabels {

namespace {

QString labelName(int number)
{
    return QStringLiteral("Label%1").arg(number);
}

} // namespace

void create(QWidget* owner)
{
    for (int number : MessageTexts::numbers()) {
        auto* label = new QLabel(MessageTexts::text(number, false), owner);
        label->setObjectName(labelName(number));
        label->hide();
    }
}

void showLanguage(QWidget* owner, bool portuguese)
{
    for (int number : MessageTexts::numbers()) {
        // Searches direct children only, matching where create put the labels, and skips any
        // number whose label does not exist.
        if (auto* label = owner->findChild<QLabel*>(labelName(number), Qt::FindDirectChildrenOnly))
            label->setText(MessageTexts::text(number, portuguese));
    }
}

} // namespace morvane::MessageLabels
