/*
 * Connects an event log and two local services to the game fixture and turns what they write back
 * into JSON. SetUp installs a memory sink, and a test may call UseEventLog again with a file sink
 * before it starts the game. The log owns the sink, so Lines and LinesFrom need both a live log
 * and the memory sink.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/EventLog.h"
#include "platform/LocalEventServices.h"
#include "scenario/GameFixture.h"

namespace tk::testing {

// A whole game whose analytics and app events go into memory, read back as JSON lines.
class EventsFixture : public GameFixture {
  protected:
    // A view into the sink that log owns; null while lines go to a file.
    MemoryEventSink* sink = nullptr;
    std::unique_ptr<EventLog> log;
    std::unique_ptr<LocalAnalyticsService> localAnalytics;
    std::unique_ptr<LocalAppEventService> localAppEvents;

    // `fileSink`: lines to a file instead of memory.
    void UseEventLog(std::unique_ptr<EventLineSink> fileSink = nullptr) {
        // The game goes first, as the services and the log it uses are replaced below.
        game.reset();
        if (!fileSink) {
            auto memory = std::make_unique<MemoryEventSink>();
            // Taken before the move, since the unique pointer is empty afterwards.
            sink = memory.get();
            fileSink = std::move(memory);
        } else {
            sink = nullptr;
        }
        log = std::make_unique<EventLog>(clock, std::move(fileSink));
        localAnalytics = std::make_unique<LocalAnalyticsService>(*log);
        localAppEvents = std::make_unique<LocalAppEventService>(*log);
        analytics = localAnalytics.get();
        appEvents = localAppEvents.get();
        eventLog = log.get();
    }

    void SetUp() override { UseEventLog(); }
    void TearDown() override { game.reset(); }

    // Every line handed on so far, after a flush.
    std::vector<nlohmann::json> Lines() {
        log->Flush();
        std::vector<nlohmann::json> lines;
        std::size_t start = 0;
        const std::string& text = sink->text;
        while (start < text.size()) {
            // Relies on a newline after every line: in "{}\n{}\n" the ends are found at 2 and 5,
            // and start moves to 3 and then to 6, the size, which ends the loop.
            const std::size_t end = text.find('\n', start);
            lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
            start = end + 1;
        }
        return lines;
    }
    // The lines from `from` on, without their time, for comparing.
    std::vector<nlohmann::json> LinesFrom(std::size_t from) {
        std::vector<nlohmann::json> all = Lines();
        std::vector<nlohmann::json> out;
        for (std::size_t i = from; i < all.size(); ++i) {
            all[i].erase("time");
            out.push_back(all[i]);
        }
        return out;
    }

    // These builders leave out the time, to match LinesFrom. JSON objects compare by content, so
    // the order of the keys does not matter.
    static nlohmann::json Design(const std::string& id) { return {{"service", "design"}, {"id", id}}; }
    static nlohmann::json App(const std::string& name, nlohmann::json parameters) {
        return {{"service", "app"}, {"name", name}, {"parameters", std::move(parameters)}};
    }
    static nlohmann::json Upgrade(int level, int map, const std::string& type) {
        return App("upgrade", {{"level", level}, {"map", map}, {"upgradeType", type}});
    }
};

}  // namespace tk::testing
