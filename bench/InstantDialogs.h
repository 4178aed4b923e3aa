#pragma once

#include "platform/Dialogs.h"

#include <QString>

namespace morvane::bench {

// Answers the open dialog with `path` at once; every message is counted, so
// a run can fail on any.
class InstantDialogs : public Dialogs {
public:
    QString path;
    int messages = 0;
    Answer message(QWidget*, MessageKind, const QString&, MessageButtons) override
    {
        ++messages;
        return Answer::Ok;
    }
    QString openFile(QWidget*, const FileRequest&) override { return path; }
    SaveChoice saveFile(QWidget*, const SaveRequest&) override { return {}; }
    int exec(QDialog&) override { return 0; }

protected:
    void showErrorBox(QWidget*, const QString&) override { ++messages; }
};

} // namespace morvane::bench
