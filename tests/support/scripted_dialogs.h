#pragma once

#include "widgets/dialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

// Answers the program's dialogs from a script and records what was shown, so no test ever blocks
// on a modal window. Without a scripted answer a message box is closed (OK, or Cancel where it
// has one, else No) and a file dialog is cancelled.
class ScriptedDialogs final : public widgets::Dialogs {
public:
    struct Message {
        QString caption;
        QString text;
        widgets::MessageIcon icon;
        widgets::MessageButtons buttons;
    };

    void setNextAnswer(widgets::DialogAnswer answer) { m_answers.push_back(answer); }
    // A chosen file name, or nothing for a cancelled dialog.
    void setNextFileName(const std::optional<QString>& name) {
        m_fileNames.push_back({name.has_value(), name.value_or(QString())});
    }
    // A typed line, or nothing for a cancelled box.
    void setNextText(const std::optional<QString>& text) { m_texts.push_back(text); }
    // Runs while each message box is up, to look at the program at that moment.
    void setWhileMessageShown(std::function<void(const Message&)> look) {
        m_whileShown = std::move(look);
    }

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<widgets::OpenFileRequest>& openRequests() const { return m_openRequests; }
    const std::vector<QString>& saveRequests() const { return m_saveRequests; }
    const std::vector<QString>& saveDirectories() const { return m_saveDirectories; }
    void clear() {
        m_messages.clear();
        m_openRequests.clear();
        m_saveRequests.clear();
        m_saveDirectories.clear();
    }

    widgets::DialogAnswer message(QWidget*, const QString& caption, const QString& text,
                                  widgets::MessageIcon icon,
                                  widgets::MessageButtons buttons) override {
        m_messages.push_back({caption, text, icon, buttons});
        if (m_whileShown) {
            m_whileShown(m_messages.back());
        }
        if (!m_answers.empty()) {
            const widgets::DialogAnswer answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        switch (buttons) {
        case widgets::MessageButtons::Ok:
            return widgets::DialogAnswer::Ok;
        case widgets::MessageButtons::YesNo:
        case widgets::MessageButtons::YesNoDefaultNo:
            return widgets::DialogAnswer::No;
        case widgets::MessageButtons::YesNoCancel:
            break;
        }
        return widgets::DialogAnswer::Cancel;
    }

    std::optional<QString> openFileName(QWidget*,
                                        const widgets::OpenFileRequest& request) override {
        m_openRequests.push_back(request);
        return nextFileName();
    }

    std::optional<QString> text(QWidget*, const QString& caption, const QString&,
                                const QString& text) override {
        m_textRequests.push_back({caption, text});
        if (m_texts.empty()) {
            return std::nullopt;
        }
        const std::optional<QString> answer = m_texts.front();
        m_texts.pop_front();
        return answer;
    }
    // The caption and starting text of each text box asked for.
    const std::vector<std::pair<QString, QString>>& textRequests() const { return m_textRequests; }

    std::optional<QString> saveFileName(QWidget*, const QString& directory,
                                        const QString& initialFile) override {
        m_saveDirectories.push_back(directory);
        m_saveRequests.push_back(initialFile);
        return nextFileName();
    }

private:
    std::optional<QString> nextFileName() {
        if (m_fileNames.empty()) {
            return std::nullopt;
        }
        const FileAnswer answer = m_fileNames.front();
        m_fileNames.pop_front();
        if (!answer.chosen) {
            return std::nullopt;
        }
        return answer.name;
    }

    struct FileAnswer {
        bool chosen;
        QString name;
    };

    std::function<void(const Message&)> m_whileShown;
    std::deque<widgets::DialogAnswer> m_answers;
    std::deque<FileAnswer> m_fileNames;
    std::deque<std::optional<QString>> m_texts;
    std::vector<std::pair<QString, QString>> m_textRequests;
    std::vector<Message> m_messages;
    std::vector<widgets::OpenFileRequest> m_openRequests;
    std::vector<QString> m_saveRequests;
    std::vector<QString> m_saveDirectories;
};

} // namespace testsupport
