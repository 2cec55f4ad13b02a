/*
 * Downloads one http or https URL into a PartialFile with a single blocking libcurl transfer.
 * fetchWebUrl() hands the same Fetch to both callbacks, which run on the calling thread inside
 * curl_easy_perform(): onData() passes the bytes to the file, while onProgress() reads the cancel
 * flag, watches for a stall and stores the percentage. The transfer's result then becomes a Kvd
 * status, and the file is committed only when that status is KvdOk.
 */
#include "KvDownload.h"
#include "PartialFile.h"
#include "Transfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace kvdownload {

namespace {

using Clock = std::chrono::steady_clock;

struct CurlHandleDeleter
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;

struct Fetch
{
    PartialFile& out;
    TransferState& state;
    std::chrono::milliseconds stallLimit;
    curl_off_t received = 0;
    // Starts at construction, so time spent connecting counts towards the stall limit as well.
    Clock::time_point lastByte = Clock::now();
    // Tells a stall from a cancel, since both end the transfer with CURLE_ABORTED_BY_CALLBACK.
    bool timedOut = false;
};

size_t onData(char* data, size_t size, size_t count, void* context)
{
    auto& fetch = *static_cast<Fetch*>(context);
    // A count other than the one offered makes libcurl stop with CURLE_WRITE_ERROR, which
    // statusOf() turns into KvdWriteFailed.
    return fetch.out.write(data, size * count) ? size * count : 0;
}

// Called by libcurl at least about once a second, also while nothing arrives.
int onProgress(void* context, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto& fetch = *static_cast<Fetch*>(context);
    if (fetch.state.cancelled.load())
        return 1;
    const auto moment = Clock::now();
    if (now != fetch.received) {
        fetch.received = now;
        fetch.lastByte = moment;
    } else if (moment - fetch.lastByte > fetch.stallLimit) {
        fetch.timedOut = true;
        return 1;
    }
    // The total is 0 while the size is unknown, and the percentage then stays as it was.
    // Multiplying first keeps the fraction: 50 of 200 bytes gives 5000 / 200 = 25, where 50 / 200
    // would already be 0.
    if (total > 0)
        fetch.state.percent.store(static_cast<int>(now * 100 / total));
    return 0;
}

int statusOfHttpError(CURL* curl)
{
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    return code == 404 || code == 410 ? KvdNotFound : KvdServerError;
}

int statusOf(CURLcode result, CURL* curl, const Fetch& fetch)
{
    switch (result) {
    case CURLE_OK:
        return KvdOk;
    case CURLE_ABORTED_BY_CALLBACK:
        return fetch.timedOut ? KvdTimedOut : KvdCancelled;
    case CURLE_OPERATION_TIMEDOUT:
        return KvdTimedOut;
    case CURLE_WRITE_ERROR:
        return KvdWriteFailed;
    case CURLE_HTTP_RETURNED_ERROR:
        return statusOfHttpError(curl);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return KvdBadArgument;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return KvdUnreachable;
    default:
        return KvdServerError;
    }
}

} // namespace

int fetchWebUrl(const std::string& url, const std::filesystem::path& target, TransferState& state,
                std::chrono::milliseconds stallLimit)
{
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CurlHandle curl(curl_easy_init());
    if (!curl)
        return KvdServerError;
    PartialFile out(target);
    if (!out.isOpen())
        return KvdWriteFailed;
    Fetch fetch{out, state, stallLimit};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Without this a 404 would count as success and its error page would be saved as the file.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(stallLimit.count()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &fetch);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &fetch);
    // libcurl leaves the progress callback off by default; without it neither a cancel nor a stall
    // would be noticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    int status = statusOf(curl_easy_perform(c), c, fetch);
    if (status == KvdOk && !out.commit())
        status = KvdWriteFailed;
    // Needed when the size was never known, because onProgress() then left the percentage alone.
    if (status == KvdOk)
        state.percent.store(100);
    return status;
}

} // namespace kvdownload
