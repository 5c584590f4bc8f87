#include "services/tools/tool_fetcher.h"

#include "services/system/file_work.h"
#include "services/tools/bundled_tools.h"
#include "services/tools/tool_process.h"
#include "services/tools/tool_version.h"
#include "support/async_operation.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QtGui/private/qzipreader_p.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

struct ToolFetcherTexts {
    Q_DECLARE_TR_FUNCTIONS(ToolFetcher)
};

// A checksums file is a few lines; a server that sends more is not sending one.
constexpr qsizetype maxChecksumsSize = 1 << 20;
// Long enough for a first start that the system's malware scan slows down.
constexpr auto versionTimeLimit = 30s;

QString cancelledMessage() {
    return ToolFetcherTexts::tr("Getting the tools was cancelled.");
}

FileSystemFailure folderFailure(const QString &label, const QString &folder,
                                const FileSystemFailure &cause) {
    return FileSystemFailure(
        //: %1 names the tool ("yt-dlp"); the folder follows after a colon.
        ToolFetcherTexts::tr("%1 could not be saved: make sure this tools folder can be written "
                             "to")
            .arg(label),
        QDir::toNativeSeparators(folder), cause.osError(), cause.reason());
}

// A name in the tools folder that no tool has and a listing does not show.
QString hiddenPath(const QString &folder, const QString &tool, const QString &kind) {
    return QDir(folder).filePath(u"."_s + tool + u".exe."_s + kind + u'-' +
                                 fileWork::uniqueEnding());
}

void makeExecutable(const QString &path, const QString &label, const QString &folder) {
    QFile file(path);
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                             QFile::ExeOther))
        throw folderFailure(
            label, folder, fileWork::failure(ToolFetcherTexts::tr("Cannot set permissions"), file));
}

// Writes the zip's member whose path ends in `suffix` to the new file `to`. The member's name
// only picks the member: what is written where is ours alone.
void unpack(const QString &archive, const QString &suffix, const QString &to, const QString &label,
            const QString &tool, const QString &folder) {
    //: %1 names the tool ("Deno").
    const QString unreadable = ToolFetcherTexts::tr("%1 was not installed: the downloaded archive "
                                                    "cannot be read; try again later.")
                                   .arg(label);
    QZipReader zip(archive);
    if (zip.status() != QZipReader::NoError)
        throw FormatFailure(unreadable);
    const QList<QZipReader::FileInfo> entries = zip.fileInfoList();
    const auto member = std::find_if(entries.cbegin(), entries.cend(), [&suffix](const auto &e) {
        const QString path = QString(e.filePath).replace(u'\\', u'/');
        return e.isFile && (path == suffix || path.endsWith(u'/' + suffix));
    });
    if (member == entries.cend()) {
        //: %1 names the download ("FFmpeg"), %2 the program it should hold ("ffprobe").
        throw FormatFailure(ToolFetcherTexts::tr("%1 was not installed: the downloaded archive has "
                                                 "no %2 in it; try again later.")
                                .arg(label, tool));
    }
    const QByteArray data = zip.fileData(member->filePath);
    // QZipReader leaves out what it cannot inflate (a method it does not know) without a word.
    if (data.size() != member->size)
        throw FormatFailure(unreadable);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(data) != data.size() ||
        !out.flush())
        throw folderFailure(label, folder,
                            fileWork::failure(ToolFetcherTexts::tr("Cannot write file"), out));
    out.close();
    makeExecutable(to, label, folder);
}

// The body's length, -1 when the server did not say. After a redirect, Qt 6.4 may keep the
// redirect's headers too, joined to the final answer's: "Content-Length: 0, 18".
qint64 contentLength(const QNetworkReply &reply) {
    const QByteArray value = reply.rawHeader("Content-Length");
    bool ok = false;
    const qint64 length = value.mid(value.lastIndexOf(',') + 1).trimmed().toLongLong(&ok);
    return ok ? length : -1;
}

// How a transfer ended, taken from the reply as it finished.
struct TransferEnd {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    int status = 0;
    qint64 expected = -1; // Content-Length, when the server gave one
    qint64 received = 0;
    std::exception_ptr sinkFailure;
};

// Why a transfer did not bring the whole file, as the user reads it; none when it did.
// In each, %1 names the tool ("yt-dlp").
std::optional<QString> transferProblem(const QString &label, const TransferEnd &end) {
    const auto cutShort = [&label] {
        return ToolFetcherTexts::tr("%1 could not be downloaded: the transfer was cut short; "
                                    "check the internet connection, then try again.")
            .arg(label);
    };
    if (end.status >= 400 || (end.error == QNetworkReply::NoError && end.status != 200)) {
        //: %2 is the HTTP status code (404).
        return ToolFetcherTexts::tr("%1 could not be downloaded: the server answered with HTTP "
                                    "error %2; try again later.")
            .arg(label, QString::number(end.status));
    }
    switch (end.error) {
    case QNetworkReply::NoError:
        // Qt reports a connection closed mid-body itself; a body that ends short without an
        // error is caught here all the same.
        if (end.expected >= 0 && end.received < end.expected)
            return cutShort();
        return std::nullopt;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    // Qt's word for a network that cannot be reached ("Network unreachable").
    case QNetworkReply::UnknownNetworkError:
        return ToolFetcherTexts::tr("No network: %1 could not be downloaded; check the internet "
                                    "connection, then try again.")
            .arg(label);
    case QNetworkReply::ConnectionRefusedError:
        return ToolFetcherTexts::tr("%1 could not be downloaded: the server refused the "
                                    "connection; try again later.")
            .arg(label);
    // The transfer timeout aborts the reply; a cancel was told apart before.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return ToolFetcherTexts::tr("%1 could not be downloaded: the transfer stalled; check the "
                                    "internet connection, then try again.")
            .arg(label);
    case QNetworkReply::RemoteHostClosedError:
        return cutShort();
    case QNetworkReply::InsecureRedirectError:
        return ToolFetcherTexts::tr("%1 could not be downloaded: the server sent it on to an "
                                    "address that is not secure; try again later.")
            .arg(label);
    default:
        //: %2 is the network's own error (from Qt).
        return ToolFetcherTexts::tr("%1 could not be downloaded: %2; try again later.")
            .arg(label, end.errorString);
    }
}

} // namespace

struct ToolFetcher::Private {
    using Sink = std::function<void(const QByteArray &chunk)>;

    QString folder;
    QList<ToolRelease> releases;
    std::chrono::milliseconds stallTimeout = 30s;
    QNetworkAccessManager network;
    QPointer<ToolFetcher> owner;

    // The fetch in progress.
    bool running = false;
    bool cancelled = false;
    QPointer<QNetworkReply> reply;
    std::shared_ptr<ToolProcess> process;

    Private(QString toolsFolder, QList<ToolRelease> list)
        : folder(std::move(toolsFolder)), releases(std::move(list)) {}

    void ensureGoingOn() const {
        if (cancelled)
            throw StoppedFailure(cancelledMessage());
    }

    static QCoro::Task<void> fetchAll(std::shared_ptr<Private> self);
    static QCoro::Task<void> fetchOne(std::shared_ptr<Private> self, ToolRelease release);
    static QCoro::Task<void> install(std::shared_ptr<Private> self, ToolRelease release,
                                     std::shared_ptr<QStringList> temporaries);
    // Hands the body to `sink` as it arrives; `sink` is not called once this has returned.
    static QCoro::Task<void> transfer(std::shared_ptr<Private> self, QString label, QUrl url,
                                      Sink sink, bool reportProgress);
    static QCoro::Task<void> tryOut(std::shared_ptr<Private> self, QString label, QString tool,
                                    QString path);
};

QCoro::Task<void> ToolFetcher::Private::fetchAll(std::shared_ptr<Private> self) {
    if (self->running)
        throw StateFailure(ToolFetcherTexts::tr("The tools are already being fetched."));
    self->running = true;
    self->cancelled = false;
    self->process = std::make_shared<ToolProcess>();
    const auto done = qScopeGuard([self] { self->running = false; });
    for (const ToolRelease &release : self->releases) {
        self->ensureGoingOn();
        QCoro::Task<void> fetching = fetchOne(self, release);
        co_await std::move(fetching);
    }
}

QCoro::Task<void> ToolFetcher::Private::fetchOne(std::shared_ptr<Private> self,
                                                 ToolRelease release) {
    if (self->owner)
        Q_EMIT self->owner->progress(release.label, 0, -1);
    const auto temporaries = std::make_shared<QStringList>();
    std::exception_ptr failure;
    try {
        QCoro::Task<void> installing = install(self, release, temporaries);
        co_await std::move(installing);
    } catch (...) {
        failure = std::current_exception();
    }
    // What was put in place has its new name by now; the rest (a zip, a half download) goes.
    auto removeTemporaries = [paths = *temporaries] {
        for (const QString &path : paths)
            QFile::remove(path);
    };
    QCoro::Task<void> removing = fileWork::offThread(std::move(removeTemporaries));
    co_await std::move(removing);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> ToolFetcher::Private::install(std::shared_ptr<Private> self, ToolRelease release,
                                                std::shared_ptr<QStringList> temporaries) {
    const QString label = release.label;
    const QString folder = self->folder;
    const BundledTools tools(folder);
    QStringList targets;
    for (const ToolRelease::Member &member : release.members)
        targets.append(tools.executable(member.tool));

    auto makeFolder = [label, folder] {
        try {
            fileWork::makePath(folder);
        } catch (const FileSystemFailure &cause) {
            throw folderFailure(label, folder, cause);
        }
    };
    QCoro::Task<void> making = fileWork::offThread(std::move(makeFolder));
    co_await std::move(making);
    self->ensureGoingOn();

    // The checksums first: a release they do not list is not worth its download.
    const QString notListed =
        ToolFetcherTexts::tr("%1 was not installed: its published checksums do not list it; try "
                             "again later.")
            .arg(label);
    QByteArray checksums;
    Sink collect = [&checksums, &notListed](const QByteArray &chunk) {
        if (checksums.size() + chunk.size() > maxChecksumsSize)
            throw FormatFailure(notListed);
        checksums.append(chunk);
    };
    QCoro::Task<void> gettingChecksums =
        transfer(self, label, release.checksums, std::move(collect), false);
    co_await std::move(gettingChecksums);
    const std::optional<QByteArray> expected = checksumFor(checksums, release.checksumName);
    if (!expected)
        throw FormatFailure(notListed);

    const QString download = hiddenPath(folder, release.members.value(0).tool, u"download"_s);
    temporaries->append(download);
    QFile file(download);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw folderFailure(label, folder,
                            fileWork::failure(ToolFetcherTexts::tr("Cannot open file"), file));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Sink save = [&file, &hash, &label, &folder](const QByteArray &chunk) {
        if (file.write(chunk) != chunk.size())
            throw folderFailure(label, folder,
                                fileWork::failure(ToolFetcherTexts::tr("Cannot write file"), file));
        hash.addData(chunk);
    };
    QCoro::Task<void> downloading = transfer(self, label, release.file, std::move(save), true);
    co_await std::move(downloading);
    if (!file.flush())
        throw folderFailure(label, folder,
                            fileWork::failure(ToolFetcherTexts::tr("Cannot write file"), file));
    file.close();
    if (hash.result().toHex() != *expected) {
        throw FormatFailure(ToolFetcherTexts::tr("%1 was not installed: the download does not "
                                                 "match its published checksum; try again later.")
                                .arg(label));
    }

    QList<std::pair<QString, QString>> moves;
    for (qsizetype i = 0; i < release.members.size(); ++i) {
        const ToolRelease::Member member = release.members.at(i);
        QString executable = download;
        if (member.inArchive.isEmpty()) {
            auto prepare = [download, label, folder] { makeExecutable(download, label, folder); };
            QCoro::Task<void> preparing = fileWork::offThread(std::move(prepare));
            co_await std::move(preparing);
        } else {
            executable = hiddenPath(folder, member.tool, u"unpacked"_s);
            temporaries->append(executable);
            auto unpackMember = [download, member, executable, label, folder] {
                unpack(download, member.inArchive, executable, label, member.tool, folder);
            };
            QCoro::Task<void> unpacking = fileWork::offThread(std::move(unpackMember));
            co_await std::move(unpacking);
        }
        self->ensureGoingOn();
        QCoro::Task<void> trying = tryOut(self, label, member.tool, executable);
        co_await std::move(trying);
        moves.append({executable, targets.at(i)});
    }

    self->ensureGoingOn();
    // A rename replaces the old tool in one step: a program starting it meanwhile gets one or the
    // other, never half of one.
    auto putInPlace = [moves, label, folder] {
        for (const auto &[from, to] : moves) {
            std::error_code error;
            std::filesystem::rename(fileWork::fsPath(from), fileWork::fsPath(to), error);
            if (error)
                throw folderFailure(
                    label, folder,
                    fileWork::failure(ToolFetcherTexts::tr("Rename failed"), to, error));
        }
    };
    QCoro::Task<void> placing = fileWork::offThread(std::move(putInPlace));
    co_await std::move(placing);
}

QCoro::Task<void> ToolFetcher::Private::transfer(std::shared_ptr<Private> self, QString label,
                                                 QUrl url, Sink sink, bool reportProgress) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The bytes as published: Qt would unpack a compressed answer, which then neither hashes
    // right nor adds up to its Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(int(self->stallTimeout.count()));

    struct State {
        TransferEnd end;
        Sink sink;
        AsyncOperation finished = AsyncOperation::started();
    };
    const auto state = std::make_shared<State>();
    state->sink = std::move(sink);
    QNetworkReply *const reply = self->network.get(request);
    self->reply = reply;

    // Progress counts what was saved, chunk by chunk: Qt's own downloadProgress holds back what
    // comes in the first tenth of a second until more comes, which a stall may never send.
    const auto take = [reply, state, owner = self->owner, label, reportProgress] {
        if (!reply->isReadable() || state->end.sinkFailure)
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        state->end.received += chunk.size();
        try {
            state->sink(chunk);
        } catch (...) {
            state->end.sinkFailure = std::current_exception();
            reply->abort();
            return;
        }
        if (reportProgress && owner)
            Q_EMIT owner->progress(label, state->end.received, contentLength(*reply));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, take] {
        take();
        TransferEnd &end = state->end;
        end.error = reply->error();
        end.errorString = reply->errorString();
        end.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        end.expected = contentLength(*reply);
        reply->deleteLater();
        state->finished.finish();
    });

    const QFuture<void> finished = state->finished.future();
    co_await finished;
    // What the sink points to belongs to the caller, which goes on from here.
    state->sink = {};
    self->reply = nullptr;
    self->ensureGoingOn();
    if (state->end.sinkFailure)
        std::rethrow_exception(state->end.sinkFailure);
    if (const std::optional<QString> problem = transferProblem(label, state->end))
        throw FormatFailure(*problem);
}

QCoro::Task<void> ToolFetcher::Private::tryOut(std::shared_ptr<Private> self, QString label,
                                               QString tool, QString path) {
    const QStringList arguments{versionOption(tool)};
    std::optional<ToolResult> result;
    try {
        QCoro::Task<ToolResult> running = self->process->run(path, arguments, {}, versionTimeLimit);
        result = co_await std::move(running);
    } catch (const Failure &) {
        // Cannot start, hangs, or was stopped by a cancel: told apart below.
    }
    self->ensureGoingOn();
    if (!result || result->exitCode != 0) {
        //: %1 names the download ("FFmpeg"), %2 the program in it ("ffprobe").
        throw FormatFailure(ToolFetcherTexts::tr("%1 was not installed: the downloaded %2 does not "
                                                 "run on this computer; try again later.")
                                .arg(label, tool));
    }
}

ToolFetcher::ToolFetcher(QString toolsFolder, QList<ToolRelease> releases, QObject *parent)
    : QObject(parent), d(std::make_shared<Private>(std::move(toolsFolder), std::move(releases))) {
    d->owner = this;
    static std::once_flag proxies;
    std::call_once(proxies, [] { QNetworkProxyFactory::setUseSystemConfiguration(true); });
}

ToolFetcher::~ToolFetcher() {
    // A fetch still running ends with the cancel; it holds what it needs.
    cancel();
}

QCoro::Task<void> ToolFetcher::fetchAll() {
    return Private::fetchAll(d);
}

void ToolFetcher::cancel() {
    if (!d->running)
        return;
    d->cancelled = true;
    if (d->reply)
        d->reply->abort();
    if (d->process)
        d->process->dispose();
}

void ToolFetcher::setStallTimeout(std::chrono::milliseconds timeout) {
    d->stallTimeout = timeout;
}

} // namespace tessaro
