#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/NetWorkUtils.h"
#include "core/SignedRequest.h"

// The signed sender of the quiz service (quiz, articles and the face check); the palm sender is its
// subclass with its own host and keys.
//
// A request is a POST of `body`: its compact JSON, DES-enciphered under the body key and carried in
// web-safe Base64, with "X-Signature" the URL-safe HMAC-SHA256 of "POST", the path, the query and the
// plain JSON (one per line) and "X-Source" the store identifier. The reply is the same cipher in the
// same Base64, possibly wrapped in double quotes; it counts only when its "status_result"
// "status_code" is "SUCCESS".
//
// Owned by one data helper, which sets `body` right before each request: the body is read while the
// request is built, so one sender serves one request at a time. Completions run on the URL
// session's queue (at once, on the caller's thread, for a URL that does not parse); callers hop to
// the main queue themselves.
class QuestionNetworkHelper {
public:
    // (the decoded reply or none, a message: "" on success).
    using MessageCompletion =
        std::function<void(std::optional<nlohmann::json> dictionary, std::string message)>;
    // The decoded reply, or none on every failure.
    using FetchCompletion = std::function<void(std::optional<nlohmann::json> dictionary)>;

    struct Reply {
        std::optional<nlohmann::json> dictionary;
        std::string message;
    };

    QuestionNetworkHelper();
    virtual ~QuestionNetworkHelper() = default;
    QuestionNetworkHelper(const QuestionNetworkHelper&) = delete;
    QuestionNetworkHelper& operator=(const QuestionNetworkHelper&) = delete;

    // Host + path, then post().
    virtual void send(std::string_view path, MessageCompletion completion);
    // The request for `url`, signed over `path`, with the message-style reply handler.
    virtual void post(std::string_view url, std::string_view path, MessageCompletion completion);
    // Host + path, with the fetch-style reply handler.
    void postSigned(std::string_view path, FetchCompletion completion);

    // The remaining entry points are the same signed request under another name: each caller keeps
    // its own, so a transport of one kind of request can change without touching the others.
    // `url` as given, with the message-style reply handler.
    void postWithResult(std::string_view url, std::string_view path, MessageCompletion completion);
    // Host + path, with the fetch-style reply handler: quiz answers.
    void postForAnswer(std::string_view path, FetchCompletion completion);
    // Host + path, with the fetch-style reply handler: the quiz list.
    void requestList(std::string_view path, FetchCompletion completion);
    // Host + path, with the fetch-style reply handler: the running quiz's answers.
    void requestForSubmit(std::string_view path, FetchCompletion completion);
    // The same, for receivers that want an object in every case: the decoded reply, or an empty
    // object on every failure.
    struct ObjectCompletion {
        std::function<void(const nlohmann::json& dictionary)> call;
    };
    void requestForSubmit(std::string_view path, ObjectCompletion completion);
    // Host + path, with the fetch-style reply handler: the article list.
    void request(std::string_view path, FetchCompletion completion);
    // Host + path, with the fetch-style reply handler: one article. The id is handed back to the
    // completion, so a reply can be matched to its request after later fetches have started.
    using ArticleCompletion =
        std::function<void(std::optional<nlohmann::json> dictionary, long long articleId)>;
    void postForArticles(std::string_view path, long long articleId, ArticleCompletion completion);

    // The "X-Signature" value of a text.
    [[nodiscard]] virtual std::string signature(std::string_view text) const;
    // The 8-character key of the body and reply cipher.
    [[nodiscard]] virtual std::string cipherKey() const;
    [[nodiscard]] virtual std::string host() const;

    // The request as it leaves for `url`, signed over `path` and the current `body`.
    [[nodiscard]] SignedRequest makeRequest(std::string_view url, std::string_view path) const;
    // Decodes a reply with the given cipher key; see the header comment of the class.
    [[nodiscard]] static Reply decodeReply(const std::optional<Bytes>& data,
                                           const std::optional<RequestError>& error,
                                           std::string_view cipherKey);

    // The quiz host's device description, which callers put into their bodies under "device".
    [[nodiscard]] static nlohmann::json quizDevice();

    // Ignored by the request routines, which build their own header set on every call.
    NetWorkUtils::HeaderMap headers;
    // The request's dictionary; anything that is not a JSON object is sent as an empty body.
    std::optional<nlohmann::json> body;
    // Built once, at creation.
    const nlohmann::json devicesDict;

protected:
    explicit QuestionNetworkHelper(nlohmann::json devicesDict);
    [[nodiscard]] virtual std::string signingKey() const;

private:
    // The one request routine behind every entry point: builds, logs and sends the request for
    // `url`, and hands the decoded reply to `completion` on the session's queue.
    void transmit(std::string_view url, std::string_view path, std::function<void(Reply)> completion);
};
