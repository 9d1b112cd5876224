#pragma once
// Loopback HTTP peer for tests and the headless run: plays the web service
// (POST under "/Rank/rank/"), the share service and the patch file server.
// Binds 127.0.0.1 on a port the system chooses, records every request, can
// answer with faults, and stops by itself when its run time is up.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class Http_Peer {
public:
    struct Request {
        std::string method;
        std::string path;                           // without the query
        std::map<std::string, std::string> params;  // query and form body, decoded
        std::map<std::string, std::string> headers;
        std::string body;
    };

    struct Reply {
        int status = 200;
        std::string content_type = "application/json";
        std::string body;
        static Reply Json(std::string body) { return Reply{200, "application/json", std::move(body)}; }
        static Reply Text(std::string body) { return Reply{200, "text/plain", std::move(body)}; }
    };

    enum class Fault {
        None,
        Not_Found,     // 404
        Server_Error,  // 500
        Short_Body,    // Content-Length larger than what is sent, then close
        Stall,         // headers never come until the stall time ends (or the peer stops)
        Wrong_Type,    // the normal body, sent as "text/html"
    };

    using Handler = std::function<Reply(const Request&)>;

    // Path prefix of the web service's actions.
    static constexpr const char* WEB_ROOT = "/Rank/rank";

    Http_Peer();
    ~Http_Peer();  // stops
    Http_Peer(const Http_Peer&) = delete;
    Http_Peer& operator=(const Http_Peer&) = delete;

    // A web service action: POST WEB_ROOT + "/" + action (e.g. "userAction_getInfo.action").
    void On_Web(const std::string& action, Handler handler);
    // Any method and exact path (the share service's "/share/jx/", ...).
    void On_Path(const std::string& path, Handler handler);
    // GET "/<name>" answers the file of that plain name in dir.
    void Serve_Files(const std::string& dir);
    // Fault for one path (exact, without query), or for every path with "".
    void Set_Fault(const std::string& path, Fault fault);
    // How long a stall lasts at most (default 10 s; Stop() ends it earlier).
    void Set_Stall_Seconds(double seconds) { m_Stall_Seconds = seconds; }

    // Listens on 127.0.0.1 at a free port; the peer stops by itself after
    // maxRunSeconds. False when it could not bind.
    bool Start(double maxRunSeconds = 60.0);
    void Stop();
    int Port() const { return m_Port; }
    // "http://127.0.0.1:<port>"
    std::string Base_URL() const;
    // The web service base the game's settings take: Base_URL() + WEB_ROOT.
    std::string Web_URL() const { return Base_URL() + WEB_ROOT; }

    std::vector<Request> Requests() const;
    std::size_t Request_Count() const;

private:
    Reply Dispatch(const Request& request, Fault& fault);
    Fault Fault_For(const std::string& path) const;
    void Wait_Stall();

    std::unique_ptr<httplib::Server> m_Server;
    std::thread m_Listen;
    std::thread m_Watchdog;
    int m_Port = 0;
    double m_Stall_Seconds = 10.0;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Stop_Cv;
    bool m_Stopping = false;
    std::map<std::string, Handler> m_Handlers;
    std::map<std::string, Fault> m_Faults;
    std::string m_File_Dir;
    std::vector<Request> m_Requests;
};
