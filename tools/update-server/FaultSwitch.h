#pragma once
// Faults the server plays on request: an error status, a late answer, a
// body that trickles in one byte every "trickleMs", a connection dropped in
// the middle of the body, an empty reply, a Range header ignored, a Range
// answered with the whole file as a 206 whose Content-Range does not match
// ("wrongRange"), an API answer with a result code of its own ("result",
// with "resultText" after the code: "#!#402|text", sent with status 200),
// a slow host that holds its headers back and then sends the real body a
// byte at a time ("slow"), or a narrow line that sends the real body, Range
// kept, at "rateKiBs" KiB (or "rateBytes" bytes) a second ("rate"), an HTML page with status 200
// in place of the answer ("page", as a portal or proxy sends one), a
// redirect to "location" (status 302, or "status" when set), an answer of
// "hugeBytes" bytes, announced by its Content-Length or, with "hugeChunked",
// sent in chunks without one ("huge"), an answer that redirects to itself
// ("redirectLoop"), one with a header line of "longHeaderBytes" bytes, or
// an answer whose headers go out and whose body never comes, held until
// the client goes away ("hang"), or the real answer, Range kept, whose
// connection is closed after "cutBytes" bytes of its body ("cutBytes").
// With "truncateBytes" the real answer is cut to that many bytes and sent
// as a whole answer of that length (a file that was cut on the server).
// With "noLength" the real answer goes out without a Content-Length, its
// end told by the end of the connection: closed cleanly (TLS close_notify)
// after the whole body, once the keep-alive wait of 5 s is over, or, with
// "cutBytes", cut at once after that many bytes.
// With "hold" an answer waits, nothing of it sent, until the test lets the
// answers of that fault go (see HeldAnswers); then the rest of the fault
// plays, or the real answer comes when it has no other part.
// With a narrow line, "downAfterBytes" takes the whole server down at
// once, as a host that went away, when the fault's answers have sent that
// many bytes of their bodies together. A fault is set on the command line
// or in the
// file "fault.json" of the control folder, which is read again whenever it
// changes:
//   {"path": "/api/GetGUIDV2", "method": "", "status": 500, "delayMs": 0, "drop": false,
//    "empty": false, "ignoreRange": false, "wrongRange": false, "trickleMs": 0,
//    "slow": false, "holdMs": 1000, "byteMs": 100, "rateKiBs": 0, "rateBytes": 0, "page": false,
//    "location": "", "hugeBytes": 0, "hugeChunked": false, "redirectLoop": false,
//    "longHeaderBytes": 0, "hang": false, "cutBytes": 0, "truncateBytes": 0, "noLength": false, "downAfterBytes": 0,
//    "hold": false, "count": -1, "serial": 0}
// "path" is a prefix (empty: every path); "method" the one method whose
// requests get the fault ("GET", "HEAD"; empty: every method); "count" is how many requests get
// the fault (-1: all); "serial" tells one setting of the fault from the
// next, for the release of its held answers. A slow answer waits "holdMs" before its headers and
// "byteMs" before each byte of its body; it is always the whole body.
#include <nlohmann/json.hpp>

#include <mutex>
#include <string>

namespace updateserver {

struct Fault {
    std::string path;
    std::string method;
    int status = 0;
    int delayMs = 0;
    bool drop = false;
    bool empty = false;
    bool ignoreRange = false;
    bool wrongRange = false;
    int trickleMs = 0;
    int result = 0;
    std::string resultText;
    bool slow = false;
    int holdMs = 1000;
    int byteMs = 100;
    int rateKiBs = 0;
    int rateBytes = 0;
    // The narrow line's bytes a second.
    int bytesPerSecond() const { return rateKiBs > 0 ? rateKiBs * 1024 : rateBytes; }
    bool page = false;
    std::string location;
    long long hugeBytes = 0;
    bool hugeChunked = false;
    bool redirectLoop = false;
    int longHeaderBytes = 0;
    bool hang = false;
    long long cutBytes = 0;
    bool noLength = false;
    long long truncateBytes = 0;
    long long downAfterBytes = 0;
    bool hold = false;
    int count = -1;
    int serial = 0;

    bool any() const
    {
        return status != 0 || delayMs > 0 || drop || empty || ignoreRange || wrongRange || trickleMs > 0
            || result != 0 || slow || bytesPerSecond() > 0 || page || !location.empty() || hugeBytes > 0
            || redirectLoop || longHeaderBytes > 0 || hang || cutBytes > 0 || noLength || truncateBytes > 0 || hold;
    }
    static Fault fromJson(const nlohmann::json& doc);
};

class FaultSwitch {
public:
    void setFixed(const Fault& fault);
    void setControlFile(const std::string& path) { mControlFile = path; }
    // The fault for this request (an empty one when none applies); counts
    // the request against the fault's count.
    Fault take(const std::string& path, const std::string& method);

private:
    void reload();

    std::mutex mMutex;
    std::string mControlFile;
    std::string mLoadedText;
    Fault mFault;
};

} // namespace updateserver
