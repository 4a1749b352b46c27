// The update check: asks the web server which version is current and reports it to the
// window that asked (the menu bar at start-up, the update dialog on request).
//
// Threads: Start runs on the GUI thread and copies everything the worker needs (address,
// proxy, limits) into the worker's own request, so the worker never reads the settings
// objects; the worker fetches and parses, then hands its result back to the GUI thread,
// which finds the target window and queues EVT_UPDATE_RESULT on it.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <wx/string.h>

#include "DomainConfig.h"

class TaskGroup;

// A proxy as libcurl is given it. Type 1 is an HTTP proxy with tunnelling (CONNECT), the
// only type the program uses; 2 to 6 are HTTP 1.0, SOCKS4, SOCKS5, SOCKS4A and SOCKS5 with
// host name. An empty port leaves curl's default port.
struct CurlProxyInfo {
    int type = 0;
    std::string host;
    std::string port;
    std::string user;
    std::string password;
};

class UpdateCheck {
public:
    // A version is at most this long and holds only ASCII letters, digits, ".", "-" and "+".
    static constexpr size_t kMaxVersionLength = 32;

    // What one transfer may take. A stalled server, a redirect loop or an endless reply must
    // end the check, never hang the dialog or the program's exit.
    struct Limits {
        long connectMs = 10000;
        long totalMs = 30000;
        long maxRedirects = 10;
        size_t maxReplyBytes = 1 << 20;
    };

    // Set by whoever asked for a check to stop it: its transfer ends, its result is dropped.
    using StopFlag = std::shared_ptr<std::atomic<bool>>;

    // Everything one check needs, taken on the GUI thread.
    struct Request {
        wxString name;  // "winmain" reports to the menu bar, "process" to the update dialog
        std::string url;
        ProxyRecord proxy;
        Limits limits;
        StopFlag stopped;  // may be null
    };

    // Body of the update worker; `request` is the Request that Start made (the worker's
    // finish hook frees it). Ends early once its workers are asked to stop.
    static int Run(void* request);

    // GUI thread: runs the check on a worker of its own, counted among the update workers
    // that the program's exit stops and waits for. `name` points to the worker's name text
    // ("winmain" or "process"). Setting `stopped` (on the GUI thread) ends this check alone:
    // its transfer is broken off and no result comes. Answers whether it started; when it
    // did not, no result will come.
    static bool Start(void* name, StopFlag stopped = nullptr);
    // The update workers that live.
    static TaskGroup& Workers();

    // The limits of checks started from now on (GUI thread; tests shorten them).
    static Limits GetLimits();
    static void SetLimits(const Limits& limits);

    // Fetches and parses on the calling thread; the offered version, empty on any failure.
    // `cancel` is asked while the transfer runs; answering true ends it.
    static wxString Check(const Request& request, const std::function<bool()>& cancel = {});

    // GETs `url` into `reply`, following redirects, within the limits; 0 or curl's error
    // code (also printed as "error num: %d"). An HTTP error status is a failure.
    static int Fetch(const Request& request, std::string& reply, const std::function<bool()>& cancel = {});

    // Reads the update file: every "product" element gives its attribute values in pairs
    // (name, version); the first name equal to `key` gives the version. Empty when the
    // reply is not a well-formed document, names no such product, or that product's version
    // does not look like one (see kMaxVersionLength): a server's text shown to the user.
    static wxString Parse(const std::string& reply, const wxString& key);

    // Sets the proxy of a curl handle; false when there is no host.
    static bool SetProxy(void* curl, const CurlProxyInfo* info);
};
