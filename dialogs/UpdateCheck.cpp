// The update check: one GET with libcurl, the reply read with expat, the result handed to
// the GUI thread.
#include "UpdateCheck.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include <curl/curl.h>
#include <expat.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/thread.h>
#include <wx/window.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "DomainOption.h"
#include "ProductInfo.h"
#include "TaskGroup.h"
#include "TaskThread.h"
#include "WindowIds.h"

namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

// The reply as it arrives; refused once it would pass the cap.
struct ReplySink {
    std::string* reply;
    size_t cap;
};

size_t WriteReply(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<ReplySink*>(user);
    if (!sink || !sink->reply)
        return 0;
    const size_t bytes = size * count;
    if (sink->reply->size() + bytes > sink->cap)
        return 0;  // curl ends the transfer with a write error
    sink->reply->append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::function<bool()>*>(user);
    return *cancel && (*cancel)() ? 1 : 0;
}

// The name and version lists of one parse, in parallel.
struct Products {
    std::vector<wxString> names;
    std::vector<wxString> versions;
};

void XMLCALL OnStartElement(void* user, const XML_Char* name, const XML_Char** attributes)
{
    if (std::string(name) != "product")
        return;
    auto* products = static_cast<Products*>(user);
    // Attribute values by pairs: the first of a pair is a name, the second its version. A
    // last value without a partner names nothing.
    std::vector<wxString> values;
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2)
        values.push_back(wxString::FromUTF8(attributes[i + 1]));
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        products->names.push_back(values[i]);
        products->versions.push_back(values[i + 1]);
    }
}

std::mutex g_limitsMutex;
UpdateCheck::Limits g_limits;

void WorkerStarted(void*)
{
    UpdateCheck::Workers().Started();
}

void WorkerFinished(void* request)
{
    delete static_cast<UpdateCheck::Request*>(request);
}

void WorkerEnded(void*)
{
    UpdateCheck::Workers().Ended();
}

bool IsStopped(const UpdateCheck::StopFlag& stopped)
{
    return stopped && stopped->load();
}

// GUI thread: the window that asked, found again now (it may have gone meanwhile). A check
// stopped by its asker has nothing to say: a later dialog of the same id is not its asker.
void Deliver(const wxString& name, const wxString& version, const UpdateCheck::StopFlag& stopped)
{
    if (IsStopped(stopped))
        return;
    wxWindow* target = nullptr;
    if (name == "process")
        target = wxWindow::FindWindowById(ID_UPDATE_DIALOG);
    else if (name == "winmain")
        target = wxWindow::FindWindowById(ID_MENU_BAR);
    else if (wxTheApp)
        target = wxTheApp->GetTopWindow();
    if (!target)
        return;
    auto* result = new wxCommandEvent(EVT_UPDATE_RESULT, target->GetId());
    result->SetString(version);
    target->GetEventHandler()->QueueEvent(result);
}

std::string Narrow(const wxString& text)
{
    return std::string(text.utf8_str());
}

bool LooksLikeVersion(const wxString& text)
{
    if (text.empty() || text.length() > UpdateCheck::kMaxVersionLength)
        return false;
    for (const wxUniChar c : text) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric && c != '.' && c != '-' && c != '+')
            return false;
    }
    return true;
}

}  // namespace

bool UpdateCheck::SetProxy(void* handle, const CurlProxyInfo* info)
{
    if (!handle || !info || info->host.empty())
        return false;
    CURL* curl = static_cast<CURL*>(handle);
    const std::string proxy = info->port.empty() ? info->host : info->host + ":" + info->port;
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
    if (!info->user.empty() && !info->password.empty()) {
        const std::string login = info->user + ":" + info->password;
        curl_easy_setopt(curl, CURLOPT_PROXYUSERPWD, login.c_str());
    }
    switch (info->type) {
    case 1:
        curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
        break;
    case 2: curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP_1_0)); break;
    case 3: curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS4)); break;
    case 4: curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS5)); break;
    case 5: curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS4A)); break;
    case 6: curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS5_HOSTNAME)); break;
    default: break;
    }
    return true;
}

int UpdateCheck::Fetch(const Request& request, std::string& reply, const std::function<bool()>& cancel)
{
    reply.clear();
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        std::printf("error num: %d\n", static_cast<int>(CURLE_FAILED_INIT));
        return CURLE_FAILED_INIT;
    }
    CURL* c = curl.get();
    ReplySink sink{&reply, request.limits.maxReplyBytes};
    // Signals cannot time out name look-ups on a worker thread; curl must not use them.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, request.limits.maxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.limits.connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.limits.totalMs);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.maxReplyBytes));
    // An error page is not the update file.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteReply);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &cancel);

    // An address without a port still names a proxy: curl then uses its default port.
    if (!request.proxy.address.empty()) {
        CurlProxyInfo info;
        info.type = 1;
        info.host = Narrow(request.proxy.address);
        info.port = Narrow(request.proxy.port);
        SetProxy(c, &info);
    }

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        std::printf("error num: %d\n", static_cast<int>(code));
        std::fflush(stdout);
        reply.clear();
    }
    return code;
}

wxString UpdateCheck::Parse(const std::string& reply, const wxString& key)
{
    ParserHandle parser(XML_ParserCreate(nullptr));
    if (!parser)
        return wxString();
    Products products;
    XML_SetUserData(parser.get(), &products);
    XML_SetStartElementHandler(parser.get(), &OnStartElement);
    // The bytes as they came, and the end of the document: a reply cut short is an error.
    if (XML_Parse(parser.get(), reply.data(), static_cast<int>(reply.size()), 1) != XML_STATUS_OK)
        return wxString();
    for (size_t i = 0; i < products.names.size(); ++i)
        if (products.names[i] == key)
            return LooksLikeVersion(products.versions[i]) ? products.versions[i] : wxString();
    return wxString();
}

wxString UpdateCheck::Check(const Request& request, const std::function<bool()>& cancel)
{
    std::string reply;
    if (Fetch(request, reply, cancel) != CURLE_OK || reply.empty())
        return wxString();
    return Parse(reply, ProductInfo::GetProductDisplayName());
}

int UpdateCheck::Run(void* user)
{
    const auto* request = static_cast<const Request*>(user);
    if (!request)
        return 0;
    TaskGroup& workers = Workers();
    const StopFlag stopped = request->stopped;
    const wxString version =
        Check(*request, [&workers, &stopped] { return workers.IsStopRequested() || IsStopped(stopped); });
    if (IsStopped(stopped))
        return 0;
    const wxString name = request->name;
    workers.HandOverUnlessStopped([&] {
        if (wxTheApp)
            wxTheApp->CallAfter([name, version, stopped] { Deliver(name, version, stopped); });
    });
    return 0;
}

bool UpdateCheck::Start(void* name, StopFlag stopped)
{
    wxASSERT(wxIsMainThread());
    // curl's global set-up is done once, here on the GUI thread, before any worker uses curl.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)curlReady;
    auto* request = new Request;
    if (name)
        request->name = *static_cast<const wxString*>(name);
    if (TheDomainOption)
        request->url = Narrow(TheDomainOption->GetUpdateUrl());
    if (TheDomainConfig)
        request->proxy = TheDomainConfig->GetProxy();
    request->limits = GetLimits();
    request->stopped = std::move(stopped);
    return (new TaskThread(request, &UpdateCheck::Run, &WorkerStarted, &WorkerFinished, &WorkerEnded))->Start() ==
           wxTHREAD_NO_ERROR;
}

TaskGroup& UpdateCheck::Workers()
{
    static TaskGroup workers;
    return workers;
}

UpdateCheck::Limits UpdateCheck::GetLimits()
{
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    return g_limits;
}

void UpdateCheck::SetLimits(const Limits& limits)
{
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    g_limits = limits;
}
