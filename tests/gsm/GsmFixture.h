#pragma once

#include "gsm/GsmResponders.h"
#include "link/LinkFixture.h"
#include "link/Modem.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "platform/FakePrompter.h"

#include <QList>
#include <functional>

namespace dm::test {

// A modem whose answers a test writes as a function of the command line heard (without its
// CR); each answer goes on the line after the given delay.
class AnsweringLine : public FakeLine {
  public:
    using Answer = std::function<QByteArray(const QByteArray& command)>;
    AnsweringLine(Clock& clock, Answer answer) : m_clock(clock), m_answer(std::move(answer)) {}

    void setEcho(bool echo) { m_echo = echo; }
    void setDelay(qint64 ms) { m_delay = ms; }
    void push(const QByteArray& bytes, qint64 delayMs = 0) { m_out.append({m_clock.msecs() + delayMs, bytes}); }
    const QList<QByteArray>& heard() const { return m_heard; }
    QByteArray written() const { return m_written; }

    void received(const QByteArray& bytes, const QString&) override {
        m_written += bytes;
        m_line += bytes;
        for (qsizetype cr = m_line.indexOf('\r'); cr >= 0; cr = m_line.indexOf('\r')) {
            const QByteArray command = m_line.left(cr);
            m_line.remove(0, cr + 1);
            if (command.isEmpty()) continue;
            m_heard << command;
            if (m_echo) push(command + '\r');
            push(m_answer(command), m_delay);
        }
    }
    QByteArray take(qint64 nowMs) override {
        QByteArray due;
        while (!m_out.isEmpty() && m_out.first().due <= nowMs) due += m_out.takeFirst().bytes;
        return due;
    }
    int pending(qint64 nowMs) override {
        int n = 0;
        for (const Chunk& c : m_out) {
            if (c.due > nowMs) break;
            n += c.bytes.size();
        }
        return n;
    }

  private:
    struct Chunk {
        qint64 due;
        QByteArray bytes;
    };
    Clock& m_clock;
    Answer m_answer;
    QList<Chunk> m_out;
    QByteArray m_line;
    QList<QByteArray> m_heard;
    QByteArray m_written;
    bool m_echo = false;
    qint64 m_delay = 100;
};

// Records what the services show on the panel.
class RecordingUi : public ModemUi {
  public:
    void Panel_PaintAntenna(const QString& strength) override { antenna << strength; }
    void setOperatorName(const QString& name) override { operatorName = name; }
    void showGPRS(bool visible) override { gprs = visible; }
    void setStatus(const QString& text) override { status << text; }
    void lblExit_Click() override { ++exits; }
    void loadedReady() override { loaded << 0; }
    void loadedWithoutModem() override { loaded << 1; }
    void loadedWithoutSIM() override { loaded << 2; }
    void clearNetworkList() override { operators.clear(); }
    void addNetworkOperator(const NetworkOperator& op) override { operators << op; }

    QStringList antenna;
    QString operatorName = QStringLiteral("(unset)");
    bool gprs = false;
    QStringList status;
    int exits = 0;
    QList<int> loaded;
    QList<NetworkOperator> operators;
};

// A context with the GSM services' response routines, a recording panel and prompter, and the
// modem on COM1 answering through `answer`.
class GsmFixture : public LinkFixture {
  protected:
    void start(AnsweringLine::Answer answer) {
        line = std::make_shared<AnsweringLine>(*clock, std::move(answer));
        factory->attach(1, line);
        load();
        ctx.gintCommPort = 1;
        ctx.prompter = prompter;
        ctx.modemUi = ui;
        Modem engine(ctx);
        installGsmResponders(ctx);
        engine.connectReceiveEvent();
    }
    clsWMModem& state() { return *ctx.gclsModem; }
    // The texts of the message boxes shown, in order.
    QStringList messages() const {
        QStringList texts;
        for (const auto& s : prompter->shown())
            if (s.kind == FakePrompter::Kind::Message) texts << s.text;
        return texts;
    }

    std::shared_ptr<AnsweringLine> line;
    std::shared_ptr<FakePrompter> prompter = std::make_shared<FakePrompter>();
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
};

}  // namespace dm::test
