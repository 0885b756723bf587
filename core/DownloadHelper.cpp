/*
 * Runs at most one transfer per URL text and saves the body of a good reply under the documents
 * folder. download() puts an entry in downloadList_ and starts the task; the session's callbacks
 * reach onProgress and onFinish through weak pointers, and both find the entry by URL and accept
 * it only when the task identifier matches. onFinish removes the entry, writes the file where
 * ResourceDownload says and then calls the completion. The list has no lock, which is why the
 * methods that work on it assert the main thread.
 */
#include "core/DownloadHelper.h"

#include <algorithm>

#include "core/MD5Utils.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"

namespace {

// Counted in bytes, not characters, and applied to a single path component: the folder name and
// the file name each get this much.
constexpr size_t kMaxNameBytes = 255;

// Takes an unsigned char because plain char may be signed: a UTF-8 byte such as 0xC3 would then be
// negative and pass as less than 0x20.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

// --- DownloadType ------------------------------------------------------------------------------

DownloadHelper::DownloadType DownloadHelper::DownloadType::custom(std::string url, std::string folder) {
    return {Kind::custom, std::move(url), std::move(folder)};
}

std::string DownloadHelper::DownloadType::folderName() const {
    switch (kind) {
        case Kind::custom:
            return folder;
        case Kind::unknow:
            return "unknow";
        case Kind::sticker:
            return "sticker";
        case Kind::filter:
            return "filter";
        case Kind::photoFrame:
            return "photoFrame";
        case Kind::puzzle:
            return "puzzle";
        case Kind::template_:
            return "template";
    }
    return "unknow";
}

// --- ResourceDownload --------------------------------------------------------------------------

bool ResourceDownload::isPlainFolderName(std::string_view name) {
    // With "..", "." and both separators refused, the folder is a direct child of the documents
    // folder and cannot lead out of it.
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxNameBytes) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || isControl(static_cast<unsigned char>(c));
    });
}

std::string ResourceDownload::fileName(std::string_view url) {
    // "host/a/b.png?v=2" gives "b.png?v=2", as the query is kept. A URL that ends in "/" gives an
    // empty last part, so the file name is then just the digest and "-".
    const size_t slash = url.rfind('/');
    std::string last(slash == std::string_view::npos ? url : url.substr(slash + 1));
    for (char& c : last) {
        if (c == '\\' || isControl(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    // The digest covers the whole URL, so two URLs that both end in "a.png" get different names.
    // It stands first so that the cut below takes bytes from the tail and leaves the digest whole.
    std::string name = MD5Utils::md5(url).value_or("") + "-" + last;
    if (name.size() > kMaxNameBytes) {
        name.resize(kMaxNameBytes);
        // Never end inside a UTF-8 sequence: a last sequence shorter than its lead byte announces goes.
        size_t lead = name.size();
        // Steps back over continuation bytes until lead - 1 is the index of the last lead byte. If
        // the cut name ends in E4 BD, lead stops at 254; the byte at 253 announces 3 bytes, only
        // 255 - 253 = 2 are there, and the name shrinks to 253 bytes.
        while (lead > 0 && (static_cast<unsigned char>(name[lead - 1]) & 0xC0) == 0x80) {
            --lead;
        }
        if (lead > 0) {
            const auto first = static_cast<unsigned char>(name[lead - 1]);
            const size_t announced = (first & 0xE0) == 0xC0   ? 2
                                     : (first & 0xF0) == 0xE0 ? 3
                                     : (first & 0xF8) == 0xF0 ? 4
                                                              : 1;
            if (name.size() - (lead - 1) < announced) {
                name.resize(lead - 1);
            }
        }
    }
    return name;
}

std::optional<std::string> ResourceDownload::localPath(const DownloadHelper::DownloadType& type) {
    const std::string folderName = type.folderName();
    if (!isPlainFolderName(folderName)) {
        return std::nullopt;
    }
    const auto folder = foundation::FileManager::documentsDirectory() / folderName;
    if (!foundation::FileManager::fileExists(folder)) {
        foundation::FileManager::createDirectories(folder);
    }
    return (folder / fileName(type.url)).string();
}

// --- DownloadHelper ----------------------------------------------------------------------------

DownloadHelper& DownloadHelper::shared() {
    // The constructor is private, so std::make_unique could not reach it; the lambda, being inside
    // a member, can.
    return foundation::Environment::current().shared<DownloadHelper>(
        +[] { return std::unique_ptr<DownloadHelper>(new DownloadHelper()); });
}

net::URLSession& DownloadHelper::session() {
    if (!session_) {
        session_ = net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(),
                                         net::URLSession::mainQueue());
    }
    return *session_;
}

DownloadHelper::~DownloadHelper() {
    // Downloads still in flight are given up with the helper; a cancellation's callback must not
    // come back into it.
    weakFactory_.invalidateWeakPtrs();
    // The list is emptied before the first cancel(), so the tasks are cancelled from a local copy
    // that nothing else can change.
    auto list = std::move(downloadList_);
    downloadList_.clear();
    for (auto& [url, model] : list) {
        if (model.task) {
            model.task->cancel();
        }
    }
}

void DownloadHelper::download(const DownloadType& type, ProgressBlock progress, ComplateBlock completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A joining call swaps the callbacks only. The entry keeps the type it was started with, so
    // the file still goes to the first caller's folder.
    if (auto it = downloadList_.find(type.url); it != downloadList_.end()) {
        it->second.progressBlock = std::move(progress);
        it->second.complateBlock = std::move(completion);
        return;
    }
    // This refusal and the next call the completion before download() returns and leave no entry
    // behind, whereas a transfer's outcome arrives later through the session.
    auto url = net::URL::parse(type.url);
    if (!url) {
        if (completion) {
            completion(DownloadResult::failure({std::string(TransferError::kURLInvalidDomain), -1, {}}));
        }
        return;
    }
    if (!ResourceDownload::isPlainFolderName(type.folderName())) {
        if (completion) {
            completion(DownloadResult::failure({std::string(TransferError::kDownloadErrorDomain), -1,
                                                "The download folder is not a plain folder name."}));
        }
        return;
    }

    DownloadModel model(type);
    // The task's identifier is known only once it exists; the callbacks read it from this box.
    auto identifier = std::make_shared<std::uint64_t>(0);
    const std::string key = type.url;
    net::URLRequest request(std::move(*url));
    // Downloads are public files that hosts may move; the request carries nothing secret.
    request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);
    model.task = session().downloadTask(
        std::move(request),
        // The session delivers on main, where the helper can be asked whether it still exists.
        weakFactory_.bind([this, key, identifier](std::int64_t written, std::int64_t expected) {
            onProgress(key, *identifier, written, expected);
        }),
        weakFactory_.bind([this, key, identifier](std::optional<std::filesystem::path> location,
                                                  std::optional<net::HTTPURLResponse> response,
                                                  std::optional<net::Error> error) {
            onFinish(key, *identifier, location, response, error);
        }));
    *identifier = model.task->taskIdentifier();
    model.progressBlock = std::move(progress);
    model.complateBlock = std::move(completion);
    // Kept apart because the model is moved into the list next. The task is resumed last, once its
    // entry is there to be found; a callback without an entry is dropped.
    auto task = model.task;
    downloadList_.insert_or_assign(key, std::move(model));
    task->resume();
}

void DownloadHelper::onProgress(const std::string& url,
                                std::uint64_t taskIdentifier,
                                std::int64_t written,
                                std::int64_t expected) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto it = downloadList_.find(url);
    // An entry of another task under the same URL (a download started after this one was given up)
    // is not this download's.
    if (it == downloadList_.end() || !it->second.task ||
        it->second.task->taskIdentifier() != taskIdentifier) {
        return;
    }
    if (it->second.progressBlock) {
        // Both counts are converted first, since integer division would give 0 until the transfer
        // is complete; 250 of 1000 gives 0.25.
        it->second.progressBlock(static_cast<double>(written) / static_cast<double>(expected));
    }
}

void DownloadHelper::onFinish(const std::string& url,
                              std::uint64_t taskIdentifier,
                              const std::optional<std::filesystem::path>& location,
                              const std::optional<net::HTTPURLResponse>& response,
                              const std::optional<net::Error>& error) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto it = downloadList_.find(url);
    if (it == downloadList_.end() || !it->second.task ||
        it->second.task->taskIdentifier() != taskIdentifier) {
        return;
    }
    // Taken out of the list before the completion runs, so a completion that calls download() for
    // the same URL starts a new transfer instead of joining this finished one.
    DownloadModel model = std::move(it->second);
    downloadList_.erase(it);

    const auto result = [&]() -> DownloadResult {
        // A reply with neither an error nor a response is reported as an unknown error.
        if (error || !response) {
            return DownloadResult::failure(
                TransferError::fromNetError(error.value_or(net::Error(net::ErrorCode::unknown))));
        }
        const int status = response->statusCode();
        // Tested before localPath() is called, so a 404 creates no folder either; it becomes a
        // failure with code 404.
        if (status < 200 || status > 299) {
            return DownloadResult::failure(
                {std::string(TransferError::kDownloadErrorDomain), status,
                 "The server answered with status " + std::to_string(status) + "."});
        }
        const net::Error cannotWrite(net::ErrorCode::cannotWriteToFile);
        const auto path = ResourceDownload::localPath(model.type);
        const auto bytes = location ? foundation::FileManager::readFile(*location) : std::nullopt;
        // A bad folder, a missing or unreadable temporary file and a failed write all end in the
        // same error. The write is tried only when both the path and the bytes are there.
        if (!path || !bytes || !foundation::FileManager::writeAtomically(*path, *bytes)) {
            return DownloadResult::failure(TransferError::fromNetError(cannotWrite));
        }
        return DownloadResult::success(*path);
    }();
    if (model.complateBlock) {
        model.complateBlock(result);
    }
}
