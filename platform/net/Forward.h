#pragma once

// Forward declarations of the network layer's types, for headers that only pass them around.
namespace net {
class URL;
class URLRequest;
class HTTPURLResponse;
class HTTPHeaders;
class Error;
class URLSession;
class URLSessionTask;
class DataTask;
class DownloadTask;
class Reachability;
class LinkMonitor;
struct LinkState;
struct URLSessionConfiguration;
}  // namespace net
