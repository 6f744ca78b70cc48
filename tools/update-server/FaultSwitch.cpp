/*
 * Decides, request by request, which fault the server plays. One current fault is shared by the
 * connection threads under a mutex; it comes from setFixed or from the control file, and whichever
 * was applied last replaces the other. Each take first looks for new file text, then matches the
 * request and uses up one count.
 */
#include "FaultSwitch.h"

#include <fstream>
#include <sstream>

namespace updateserver {

// `doc` must be an object, as value() throws on other JSON types; reload checks this first.
Fault Fault::fromJson(const nlohmann::json& doc)
{
    Fault fault;
    fault.path = doc.value("path", std::string());
    fault.method = doc.value("method", std::string());
    fault.status = doc.value("status", 0);
    fault.delayMs = doc.value("delayMs", 0);
    fault.drop = doc.value("drop", false);
    fault.empty = doc.value("empty", false);
    fault.ignoreRange = doc.value("ignoreRange", false);
    fault.wrongRange = doc.value("wrongRange", false);
    fault.trickleMs = doc.value("trickleMs", 0);
    fault.result = doc.value("result", 0);
    fault.resultText = doc.value("resultText", std::string());
    fault.slow = doc.value("slow", false);
    fault.holdMs = doc.value("holdMs", fault.holdMs);
    fault.byteMs = doc.value("byteMs", fault.byteMs);
    fault.rateKiBs = doc.value("rateKiBs", 0);
    fault.rateBytes = doc.value("rateBytes", 0);
    fault.page = doc.value("page", false);
    fault.location = doc.value("location", std::string());
    fault.hugeBytes = doc.value("hugeBytes", 0LL);
    fault.hugeChunked = doc.value("hugeChunked", false);
    fault.redirectLoop = doc.value("redirectLoop", false);
    fault.longHeaderBytes = doc.value("longHeaderBytes", 0);
    fault.hang = doc.value("hang", false);
    fault.cutBytes = doc.value("cutBytes", 0LL);
    fault.noLength = doc.value("noLength", false);
    fault.truncateBytes = doc.value("truncateBytes", 0LL);
    fault.downAfterBytes = doc.value("downAfterBytes", 0LL);
    fault.hold = doc.value("hold", false);
    fault.count = doc.value("count", -1);
    fault.serial = doc.value("serial", 0);
    return fault;
}

void FaultSwitch::setFixed(const Fault& fault)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFault = fault;
}

// Runs with mMutex already held by take; locking it here again would deadlock.
void FaultSwitch::reload()
{
    if (mControlFile.empty())
        return;
    std::ifstream in(mControlFile);
    std::stringstream text;
    if (in)
        text << in.rdbuf();
    // A missing file reads as empty text, equal to the initial mLoadedText, so a fixed fault
    // stays. Identical text written again does not restart a used-up count; a new "serial" does.
    if (text.str() == mLoadedText)
        return;
    mLoadedText = text.str();
    // A file emptied or removed after loading ends the fault; the fixed one does not return.
    if (mLoadedText.empty()) {
        mFault = Fault();
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(mLoadedText, nullptr, false);
    mFault = doc.is_object() ? Fault::fromJson(doc) : Fault();
}

Fault FaultSwitch::take(const std::string& path, const std::string& method)
{
    std::lock_guard<std::mutex> lock(mMutex);
    reload();
    // "/api/Get" matches "/api/GetGUIDV2".
    if (!mFault.any() || mFault.count == 0 || path.compare(0, mFault.path.size(), mFault.path) != 0
        || (!mFault.method.empty() && mFault.method != method))
        return Fault();
    // With count 2, the third matching request gets no fault; -1 is never lowered.
    if (mFault.count > 0)
        --mFault.count;
    return mFault;
}

} // namespace updateserver
