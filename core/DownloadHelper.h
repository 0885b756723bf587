#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/TransferError.h"
#include "platform/foundation/WeakFactory.h"
#include "platform/net/URLSession.h"

// The single downloader that fetches a remote file into a typed folder of the documents folder.
//
// download() starts a download of the type's URL, or joins the one already running for that URL: the
// running download then reports to the new caller's callbacks only (the earlier caller hears
// nothing more), and no second request is made. An unparsable URL fails at once with "url invalid",
// code -1; a custom folder that is not one plain folder name fails at once as well.
//
// When the transfer ends, the entry leaves downloadList and the caller hears exactly once:
// - a 2xx reply: the body is written atomically to ResourceDownload::localPath (replacing a file
//   already there), then success with that path; a write that fails is reported as a failure
//   (cannotWriteToFile), never left unanswered;
// - any other status: failure with kDownloadErrorDomain and the status as the code, and no file is
//   written, so an error page never stands in for the file;
// - a transport failure: failure with the session's error.
// Progress reports bytes written / bytes expected as a double; when the server announces no length
// the expected count is -1 and the fraction negative.
//
// A URL downloaded before is fetched again (there is no cache) and there is no cancellation. The
// session delivers on the main queue, so every callback runs there, and download() and downloadList
// belong to the main thread.
class DownloadHelper {
public:
    // Which folder a download goes to, and its URL.
    struct DownloadType {
        // `template` is a C++ keyword, so that case carries a trailing underscore.
        enum class Kind { custom, unknow, sticker, filter, photoFrame, puzzle, template_ };

        [[nodiscard]] static DownloadType custom(std::string url, std::string folder);
        [[nodiscard]] static DownloadType unknow(std::string url) {
            return {Kind::unknow, std::move(url), {}};
        }
        [[nodiscard]] static DownloadType sticker(std::string url) {
            return {Kind::sticker, std::move(url), {}};
        }
        [[nodiscard]] static DownloadType filter(std::string url) {
            return {Kind::filter, std::move(url), {}};
        }
        [[nodiscard]] static DownloadType photoFrame(std::string url) {
            return {Kind::photoFrame, std::move(url), {}};
        }
        [[nodiscard]] static DownloadType puzzle(std::string url) {
            return {Kind::puzzle, std::move(url), {}};
        }
        [[nodiscard]] static DownloadType template_(std::string url) {
            return {Kind::template_, std::move(url), {}};
        }

        // "unknow", "sticker", "filter", "photoFrame", "puzzle", "template", or the custom folder.
        [[nodiscard]] std::string folderName() const;

        Kind kind = Kind::unknow;
        std::string url;
        // The custom case's folder name; empty otherwise.
        std::string folder;
    };

    // success(path) or failure(error).
    class DownloadResult {
    public:
        [[nodiscard]] static DownloadResult success(std::string path) {
            return DownloadResult(std::move(path));
        }
        [[nodiscard]] static DownloadResult failure(TransferError error) {
            return DownloadResult(std::move(error));
        }

        [[nodiscard]] bool isSuccess() const { return std::holds_alternative<std::string>(value_); }
        // The local file path of a success; empty for a failure.
        [[nodiscard]] std::string path() const {
            return isSuccess() ? std::get<std::string>(value_) : std::string();
        }
        // The error of a failure.
        [[nodiscard]] std::optional<TransferError> error() const {
            return isSuccess() ? std::nullopt : std::optional(std::get<TransferError>(value_));
        }

    private:
        explicit DownloadResult(std::variant<std::string, TransferError> value) : value_(std::move(value)) {}
        std::variant<std::string, TransferError> value_;
    };

    using ProgressBlock = std::function<void(double fraction)>;
    using ComplateBlock = std::function<void(const DownloadResult& result)>;

    // One download in flight.
    struct DownloadModel {
        DownloadModel() = delete;
        explicit DownloadModel(DownloadType type) : type(std::move(type)) {}

        DownloadType type;
        std::shared_ptr<net::DownloadTask> task;
        bool isDownloading = true;
        ProgressBlock progressBlock;
        ComplateBlock complateBlock;
    };

    static DownloadHelper& shared();
    ~DownloadHelper();

    void download(const DownloadType& type, ProgressBlock progress = {}, ComplateBlock completion = {});

    // URL text to the download in flight. Main thread only.
    [[nodiscard]] const std::map<std::string, DownloadModel>& downloadList() const { return downloadList_; }

private:
    DownloadHelper() = default;
    net::URLSession& session();
    void onProgress(const std::string& url,
                    std::uint64_t taskIdentifier,
                    std::int64_t written,
                    std::int64_t expected);
    void onFinish(const std::string& url,
                  std::uint64_t taskIdentifier,
                  const std::optional<std::filesystem::path>& location,
                  const std::optional<net::HTTPURLResponse>& response,
                  const std::optional<net::Error>& error);

    std::map<std::string, DownloadModel> downloadList_;
    std::shared_ptr<net::URLSession> session_;
    foundation::WeakFactory<DownloadHelper> weakFactory_{this};
};

// Where downloads land.
class ResourceDownload {
public:
    ResourceDownload() = delete;

    // "<home>/Documents/<folder>/<file name>", creating the folder when nothing is at its path (a
    // failure to create it shows when the file is written). None for a custom folder that is not a
    // plain folder name.
    [[nodiscard]] static std::optional<std::string> localPath(const DownloadHelper::DownloadType& type);

    // The MD5 digest of the URL text, "-", and what follows its last "/" (the whole text without one),
    // made safe as a file name: control characters and "\" become "_", and the name is cut to 255
    // bytes.
    [[nodiscard]] static std::string fileName(std::string_view url);

    // Not empty, not "." or "..", no "/" or "\", no control character, at most 255 bytes.
    [[nodiscard]] static bool isPlainFolderName(std::string_view name);
};
