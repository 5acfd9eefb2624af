#include "SearchDriver.h"

namespace kel {

namespace {
constexpr int kPumpEveryMs = 10;
constexpr auto kSlice = std::chrono::milliseconds(25); // the longest the window waits
constexpr qint64 kReportEveryMs = 60;
} // namespace

SearchDriver::SearchDriver(SearchSession& session, unsigned threads, QObject* parent)
    : QObject(parent), m_session(session), m_threads(threads) {
    m_timer.setInterval(kPumpEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &SearchDriver::pump);
}

SearchDriver::~SearchDriver() = default;

void SearchDriver::begin() {
    m_run = std::make_unique<SearchRun>(m_session, RunParams{m_threads, kSlice});
    m_sinceReport.start();
    m_timer.start();
}

void SearchDriver::pump() {
    if (!m_run)
        return;
    if (!m_run->pump(SearchRun::Clock::now() + kSlice, false)) {
        finish();
        return;
    }
    if (m_sinceReport.elapsed() >= kReportEveryMs) {
        m_sinceReport.restart();
        emit advanced();
    }
}

void SearchDriver::stop() {
    if (!m_run)
        return;
    m_run->requestStop();
    m_run->pump(SearchRun::Clock::now(), false);
    finish();
}

void SearchDriver::finish() {
    m_timer.stop();
    m_run.reset();
    emit advanced();
    emit ended();
}

} // namespace kel
