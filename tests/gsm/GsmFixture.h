#pragma once

#include "gsm/GsmResponders.h"
#include "link/LinkFixture.h"
#include "link/Modem.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "modemsim/ModemLine.h"
#include "platform/FakePrompter.h"

#include <QList>
#include <utility>

namespace dm::test {

// A modem that answers every command line with the same reply.
class OneAnswerLine : public FakeLine {
  public:
    explicit OneAnswerLine(QByteArray reply) : m_reply(std::move(reply)) {}

    void received(const QByteArray& bytes, const QString&) override {
        for (char c : bytes)
            if (c == '\r') m_out += m_reply;
    }
    QByteArray take(qint64) override { return std::exchange(m_out, {}); }
    int pending(qint64) override { return int(m_out.size()); }

  private:
    QByteArray m_reply;
    QByteArray m_out;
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

// A context with the GSM services' response routines and a recording panel and prompter, the
// modem on COM1: the simulated one, set up as `setup` says when start() is called, or a line
// with one answer to everything.
class GsmFixture : public LinkFixture {
  protected:
    void start() {
        simLine = std::make_shared<sim::ModemLine>(*clock, setup);
        connect(simLine);
    }
    void startAnsweringEverything(const QByteArray& reply) { connect(std::make_shared<OneAnswerLine>(reply)); }
    void startWith(std::shared_ptr<FakeLine> line) { connect(std::move(line)); }

    // The modem as the initialisation sequence leaves it: no echo, numeric errors.
    void configured() {
        setup.profile.echo = false;
        setup.profile.cmee = 1;
    }

    sim::Modem& modem() { return simLine->modem(); }
    clsWMModem& state() { return *ctx.gclsModem; }
    // The command lines written to the modem, without their CR.
    QList<QByteArray> heard() const {
        QList<QByteArray> lines = port(1)->written().split('\r');
        lines.removeAll(QByteArray());
        return lines;
    }
    // The texts of the message boxes shown, in order.
    QStringList messages() const {
        QStringList texts;
        for (const auto& s : prompter->shown())
            if (s.kind == FakePrompter::Kind::Message) texts << s.text;
        return texts;
    }
    // Dispatches a reply under a header, as the engine does after a read.
    int16_t dispatch(const QString& header, const QString& reply) {
        state().strSendCmdHdr = header;
        state().strRecvBuff = reply;
        return Modem(ctx).Modem_ProcessReply();
    }

    sim::ModemSetup setup = sim::defaultSetup();
    std::shared_ptr<sim::ModemLine> simLine;
    std::shared_ptr<FakePrompter> prompter = std::make_shared<FakePrompter>();
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();

  private:
    void connect(std::shared_ptr<FakeLine> line) {
        factory->attach(1, std::move(line));
        load();
        ctx.gintCommPort = 1;
        ctx.prompter = prompter;
        ctx.modemUi = ui;
        Modem engine(ctx);
        installGsmResponders(ctx);
        engine.connectReceiveEvent();
    }
};

}  // namespace dm::test
