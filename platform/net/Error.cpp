/*
 * Turns error codes into message texts and libcurl results into the network layer's own errors.
 * fromCurlCode() picks an ErrorCode, and the constructor then attaches the default message for it,
 * so several libcurl codes can end in the same error and text.
 */
#include "platform/net/Error.h"

#include <curl/curl.h>

namespace net {

// The views refer to string literals and stay valid for the whole run. The switch has no default,
// so a value outside the listed codes reaches the final return and gets the same text as unknown.
std::string_view defaultMessage(ErrorCode code) {
    switch (code) {
        case ErrorCode::unknown:
            return "An unknown error occurred.";
        case ErrorCode::cancelled:
            return "cancelled";
        case ErrorCode::badURL:
            return "bad URL";
        case ErrorCode::timedOut:
            return "The request timed out.";
        case ErrorCode::unsupportedURL:
            return "unsupported URL";
        case ErrorCode::cannotFindHost:
            return "A server with the specified hostname could not be found.";
        case ErrorCode::cannotConnectToHost:
            return "Could not connect to the server.";
        case ErrorCode::networkConnectionLost:
            return "The network connection was lost.";
        case ErrorCode::tooManyRedirects:
            return "too many HTTP redirects";
        case ErrorCode::notConnectedToInternet:
            return "The Internet connection appears to be offline.";
        case ErrorCode::badServerResponse:
            return "The server returned a bad response.";
        case ErrorCode::appTransportSecurityRequiresSecureConnection:
            return "The resource could not be loaded because the App Transport Security policy requires "
                   "the use of a secure connection.";
        case ErrorCode::secureConnectionFailed:
            return "An SSL error has occurred and a secure connection to the server cannot be made.";
        case ErrorCode::cannotWriteToFile:
            return "The file could not be written.";
    }
    return "An unknown error occurred.";
}

Error::Error(ErrorCode code) : code_(code), message_(defaultMessage(code)) {}

Error Error::fromCurlCode(int curlCode, bool offline) {
    const auto code = static_cast<CURLcode>(curlCode);
    // Being offline explains only a failed host lookup or connection. With offline set,
    // CURLE_COULDNT_RESOLVE_HOST gives notConnectedToInternet instead of cannotFindHost, while a
    // timeout remains timedOut.
    if (offline && (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT)) {
        return Error(ErrorCode::notConnectedToInternet);
    }
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_OPERATION_TIMEDOUT:
            return Error(ErrorCode::timedOut);
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Error(ErrorCode::cannotFindHost);
        case CURLE_COULDNT_CONNECT:
            return Error(ErrorCode::cannotConnectToHost);
        // These codes mean that an exchange with the server broke off or brought no reply,
        // including a body shorter than announced and HTTP/2 framing or stream errors.
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return Error(ErrorCode::networkConnectionLost);
        case CURLE_URL_MALFORMAT:
            return Error(ErrorCode::badURL);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Error(ErrorCode::unsupportedURL);
        // Handshake, certificate and TLS engine problems are merged, so the caller cannot tell a
        // rejected certificate from a local setup failure.
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return Error(ErrorCode::secureConnectionFailed);
        // libcurl returns this when a callback, such as the progress callback, asks it to stop, so
        // it is reported as a cancellation.
        case CURLE_ABORTED_BY_CALLBACK:
            return Error(ErrorCode::cancelled);
        case CURLE_TOO_MANY_REDIRECTS:
            return Error(ErrorCode::tooManyRedirects);
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
            return Error(ErrorCode::badServerResponse);
        // libcurl also reports this when the write callback accepts fewer bytes than it was given.
        case CURLE_WRITE_ERROR:
            return Error(ErrorCode::cannotWriteToFile);
        // CURLE_OK would land here too, so call this only for a transfer that failed.
        default:
            return Error(ErrorCode::unknown);
    }
}

}  // namespace net
