// The behaviour of the workspace screen: it works the application controller that the start-up
// hands the screen, disposing of it when the screen goes away, and holds the clip form's texts and
// choices. Pasting a timestamped link fills the link and a time field; creating a clip checks the
// form, makes sure the video's subtitle languages are loaded and chosen, and queues the request.
// The QML screen only lays this out.
#pragma once

#include "controllers/clip_controller.h"
#include "domain/clip_request.h"
#include "domain/video_quality.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

// What the folder chooser gave back: a folder, nothing (cancelled), or the reason it could not
// open.
struct FolderChoice {
    std::optional<QString> folder;
    std::optional<QString> failure;
};

class ClipWorkspaceViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Set once, by whoever shows the screen. The screen binds to the controller's parts through
    // the properties below, never to the controller itself.
    Q_PROPERTY(tessaro::ClipController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(tessaro::JobQueue *queue READ queue NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::SubtitleChoices *subtitles READ subtitles NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::VideoDetails *details READ details NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::FramePreviews *previews READ previews NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::CacheMaintenance *cache READ cache NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::OutputFolder *outputFolder READ outputFolder NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::ToolUpdates *tools READ tools NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::DesktopPresence *desktop READ desktop NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::CookieSetting *cookies READ cookies NOTIFY controllerChanged)
    Q_PROPERTY(tessaro::ToolSetup *setup READ setup NOTIFY controllerChanged)
    // Each of the form's values has a signal of its own: a keystroke in one field wakes only the
    // bindings on that field (and the duration, when the keystroke changed it).
    Q_PROPERTY(QString urlInput READ urlInput NOTIFY urlInputChanged)
    Q_PROPERTY(QString startInput READ startInput NOTIFY startInputChanged)
    Q_PROPERTY(QString endInput READ endInput NOTIFY endInputChanged)
    Q_PROPERTY(QString outputInput READ outputInput NOTIFY outputInputChanged)
    Q_PROPERTY(bool includeSubtitles READ includeSubtitles WRITE setIncludeSubtitles NOTIFY
                   includeSubtitlesChanged)
    Q_PROPERTY(int qualityIndex READ qualityIndex WRITE setQualityIndex NOTIFY qualityIndexChanged)
    Q_PROPERTY(QStringList qualityLabels READ qualityLabels NOTIFY qualityLabelsChanged)
    Q_PROPERTY(bool choosingDirectory READ isChoosingDirectory NOTIFY choosingDirectoryChanged)
    Q_PROPERTY(bool creating READ isCreating NOTIFY creatingChanged)
    Q_PROPERTY(QString formError READ formErrorText NOTIFY formErrorChanged)
    // "Duration mm:ss" while the form holds a valid request, else empty; parsed once per edit.
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationTextChanged)
    // The chapter whose range Start and End hold now; -1 for none.
    Q_PROPERTY(int chapterIndex READ chapterIndex NOTIFY chapterIndexChanged)
    // "Add to queue" while a clip is being made, "Create clip" otherwise.
    Q_PROPERTY(QString createButtonText READ createButtonText NOTIFY createButtonTextChanged)

public:
    // The three fields whose pastes fill each other.
    enum class Field { UrlField, StartField, EndField };
    Q_ENUM(Field)

    using FolderChooser = std::function<QCoro::Task<FolderChoice>()>;

    // Works the controller set later through setController (as QML does).
    explicit ClipWorkspaceViewModel(QObject *parent = nullptr);
    // Works `controller`, and owns it.
    explicit ClipWorkspaceViewModel(std::unique_ptr<ClipController> controller,
                                    QObject *parent = nullptr);
    ~ClipWorkspaceViewModel() override;

    [[nodiscard]] ClipController *controller() const { return m_controller; }
    // The first controller stays: a screen works one controller for its life.
    void setController(ClipController *controller);
    [[nodiscard]] JobQueue *queue() const { return m_controller ? m_controller->queue() : nullptr; }
    [[nodiscard]] SubtitleChoices *subtitles() const {
        return m_controller ? m_controller->subtitles() : nullptr;
    }
    [[nodiscard]] VideoDetails *details() const {
        return m_controller ? m_controller->details() : nullptr;
    }
    [[nodiscard]] FramePreviews *previews() const {
        return m_controller ? m_controller->previews() : nullptr;
    }
    [[nodiscard]] CacheMaintenance *cache() const {
        return m_controller ? m_controller->cache() : nullptr;
    }
    [[nodiscard]] OutputFolder *outputFolder() const {
        return m_controller ? m_controller->outputFolder() : nullptr;
    }
    [[nodiscard]] ToolSetup *setup() const {
        return m_controller ? m_controller->setup() : nullptr;
    }
    [[nodiscard]] CookieSetting *cookies() const {
        return m_controller ? m_controller->cookies() : nullptr;
    }
    [[nodiscard]] DesktopPresence *desktop() const {
        return m_controller ? m_controller->desktop() : nullptr;
    }
    [[nodiscard]] ToolUpdates *tools() const {
        return m_controller ? m_controller->tools() : nullptr;
    }
    [[nodiscard]] QString urlInput() const { return m_url; }
    [[nodiscard]] QString startInput() const { return m_start; }
    [[nodiscard]] QString endInput() const { return m_end; }
    [[nodiscard]] QString input(Field field) const;
    [[nodiscard]] QString outputInput() const { return m_output; }
    [[nodiscard]] bool includeSubtitles() const { return m_includeSubtitles; }
    [[nodiscard]] VideoQuality quality() const { return m_quality; }
    [[nodiscard]] int qualityIndex() const;
    [[nodiscard]] static QStringList qualityLabels();
    [[nodiscard]] bool isChoosingDirectory() const { return m_choosingDirectory; }
    [[nodiscard]] bool isCreating() const { return m_creating; }
    [[nodiscard]] std::optional<QString> formError() const { return m_formError; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    // Working: a controller is set and the screen has not gone away.
    [[nodiscard]] bool isActive() const { return m_controller && !m_disposed; }
    // The request the form holds now, or none while any field is invalid.
    [[nodiscard]] ClipRequestPtr preview() const;
    [[nodiscard]] QString durationText() const { return m_durationText; }
    [[nodiscard]] QString createButtonText() const;
    [[nodiscard]] int chapterIndex() const;

    // How far a key moves a time field: Up/Down 1 s, with Shift 10 s; 0 for any other key.
    Q_INVOKABLE static int nudgeStep(int key, int modifiers);
    // Moves the Start or End time by `deltaSeconds` within the video, keeping the form of its
    // text. False when the field holds no time to move (the key then does what it would).
    Q_INVOKABLE bool nudge(tessaro::ClipWorkspaceViewModel::Field field, int deltaSeconds);
    // Fills Start and End with the range of the video's chapter at `index`.
    Q_INVOKABLE void chooseChapter(int index);

    // Shows the folder, follows the link for subtitles, restores the remembered folder and starts
    // the cache's upkeep. Once, when the screen is first shown.
    Q_INVOKABLE void start();
    // Stops the controller and everything still waiting. Also done on destruction.
    Q_INVOKABLE void dispose();

    // A user edit of the link, start or end field.
    Q_INVOKABLE void linkInputChanged(tessaro::ClipWorkspaceViewModel::Field field,
                                      const QString &text);
    // Sets a field from code; the field puts its caret after the last character.
    Q_INVOKABLE void replaceInput(tessaro::ClipWorkspaceViewModel::Field field,
                                  const QString &text);
    // A user edit of the output folder field.
    Q_INVOKABLE void outputChanged(const QString &text);
    void setIncludeSubtitles(bool include);
    void setQuality(VideoQuality quality);
    void setQualityIndex(int index);
    Q_INVOKABLE void setIncludeAutoGeneratedSubtitles(bool include);
    // The picker asks for the languages of the link in the form.
    Q_INVOKABLE void requestSubtitles(bool retry = false);
    Q_INVOKABLE void retry(const QString &jobId);

    // The create button and Enter in the output folder field.
    Q_INVOKABLE void createClip();
    QCoro::Task<void> create();
    // The chooser button of the output folder field.
    Q_INVOKABLE void chooseDirectory();
    QCoro::Task<void> chooseDirectoryAndWait();
    QCoro::Task<void> restoreOutputDirectory();

    // Replaces the folder chooser; by default the screen's dialog answers
    // folderChooserRequested().
    void setFolderChooser(FolderChooser chooser);
    // The screen's dialog reports back.
    Q_INVOKABLE void folderChosen(const QString &folder);
    Q_INVOKABLE void folderUrlChosen(const QUrl &folder);
    Q_INVOKABLE void folderChoiceCancelled();
    Q_INVOKABLE void folderChooserFailed(const QString &reason);

Q_SIGNALS:
    void controllerChanged();
    void urlInputChanged();
    void startInputChanged();
    void endInputChanged();
    void outputInputChanged();
    void includeSubtitlesChanged();
    void qualityIndexChanged();
    void choosingDirectoryChanged();
    void creatingChanged();
    void formErrorChanged();
    void durationTextChanged();
    void createButtonTextChanged();
    // The language changed.
    void qualityLabelsChanged();
    void chapterIndexChanged();
    // The field should put its caret after its last character.
    void inputReplaced(tessaro::ClipWorkspaceViewModel::Field field);
    // The screen opens its folder dialog with this confirm label and answers through
    // folderChosen, folderChoiceCancelled or folderChooserFailed.
    void folderChooserRequested(const QString &acceptLabel);

private:
    void setInputText(Field field, const QString &text);
    void setOutputInput(const QString &text);
    // Parses the form once after an edit of a value the duration depends on.
    void refreshDuration();
    void inputChanged();
    void setFormError(std::optional<QString> error);
    void setCreating(bool creating);
    void setChoosingDirectory(bool choosing);
    [[nodiscard]] ClipRequestPtr parse() const;
    // parse(), and the end checked against the video's length once that is known.
    [[nodiscard]] ClipRequestPtr checkedRequest() const;
    // Whole seconds of a time field, or none while it does not parse.
    [[nodiscard]] std::optional<qint64> timeOf(Field field) const;
    void updateChapterIndex();
    // Asks for the pictures of the times the form holds now.
    void updatePreviews();
    [[nodiscard]] QString formErrorText() const { return m_formError.value_or(QString()); }
    QCoro::Task<FolderChoice> askScreenForFolder();
    void answerChooser(FolderChoice choice);

    struct PendingChoice;

    std::unique_ptr<ClipController> m_ownedController;
    QPointer<ClipController> m_controller;
    QString m_url;
    QString m_start;
    QString m_end;
    QString m_output;
    QHash<Field, QString> m_lastInputs;
    bool m_includeSubtitles = true;
    VideoQuality m_quality = VideoQuality::best;
    bool m_choosingDirectory = false;
    bool m_creating = false;
    int m_chapterIndex = -1;
    std::optional<QString> m_formError;
    QString m_durationText;
    bool m_started = false;
    bool m_disposed = false;
    FolderChooser m_folderChooser;
    std::shared_ptr<PendingChoice> m_pendingChoice;
};

} // namespace tessaro
