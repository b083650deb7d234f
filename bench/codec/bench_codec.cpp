// Decodes and encodes the same PDUs with our codec and with libgammu, then prints both rates
// and "ratio <x>", x being the lower of our decode and encode rates over libgammu's.

#include "codec/PduCodec.h"

#include <benchmark/benchmark.h>
#include <gammu.h>

#include <QString>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Received PDUs, as the modem lists them (sources in tests/codec/PduDecodeTest.cpp).
const std::vector<std::string> kReceived = {
    "07917238010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37",
    "07911326040000F0040B911346610089F60000208062917314800CC8F71D14969741F977FD07",
    "07919730071111F10414D04937BD2C7797E9D3E614000811309291024061080442043504410442",
    "0791448720003023240DD0E474D81C0EBB010000111011315214000BE474D81C0EBB5DE3771B",
    "07913306091093F0040485810000F111604231805180A049B7F90D9A1AA5A01668F8769BD3E4B29B9E2EB359A03FC85D06A9C3ED707A0EA2"
    "CBC3EE79BB4CA7CBCBA05643617DA7C76990FD4D979741EE77DD5E0ED741ED371D442E83E0E1F9BC0CD281E677D9B84C06C1DF7539E85C90"
    "97E520FB9B2E2F83C6EF369C5E064D8D52D0BC2E07DDEF77D7DC2C7799E5A0771D040FCB41F402BB0047BFDD6550B80ECAD966",
    "07911356131313F64004850120390011609232239180A006080400100201D7327BFD6EB340E2321BF46E83EA7790F59D1E97DBE1341B442F"
    "83C465763D3DA797E56537C81D0ECB41AB59CC1693C16031D96C064241E5656838AF03A96230982A269BCD462917C8FA4E8FCBED709A0D7A"
    "BBE9F6B0FB5C7683D27350984D4FABC9A0B33C4C4FCF5D20EBFB2D079DCB62793DBD06D9C36E50FB2D4E97D9A0B49B5E96BBCB",
};

// ucs2 is read only by the libgammu peer, to choose its coding; our encoder gets the same number
// and text with codePage and force at 0.
struct Outgoing {
    const char* number;
    const char* text;  // UTF-8
    bool ucs2;
};

// The last message is written as escaped UTF-8 bytes and is the only one the peer sends with
// Unicode coding.
const std::vector<Outgoing> kOutgoing = {
    {"+1234567890", "Hello", false},
    {"+393289287791", "hellohello, see you at 8? [ok] {sure} cost 5 euro", false},
    {"0612345678",
     "Voici votre nouveau mot de passe : sw2ced pour gerer votre compte sur www.example.fr ou par telephone au 963, "
     "merci de votre confiance",
     false},
    {"+79037011111", "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", true},
};

// The hex strings are turned into QStrings once, outside the loop, so only decodePdu and
// tz_pdu_text are timed. Items are iterations times PDUs, so items_per_second is PDUs per second.
void BM_OursDecode(benchmark::State& state) {
    dm::Deskmate ctx;
    std::vector<QString> pdus;
    for (const auto& p : kReceived) pdus.push_back(QString::fromLatin1(p.data(), qsizetype(p.size())));
    for (auto _ : state) {
        for (const QString& pdu : pdus) {
            const dm::PDU_MSG msg = dm::decodePdu(pdu);
            // A fresh codePage of 0 for every PDU, so no value carries over from one PDU to the
            // next.
            int32_t codePage = 0;
            QString text = dm::tz_pdu_text(ctx, msg, codePage);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * pdus.size()));
}

// The untimed pass first checks that every PDU decodes and skips the benchmark with an error
// otherwise, so a peer that fails fast cannot report a flattering rate.
void BM_GammuDecode(benchmark::State& state) {
    GSM_Debug_Info* di = GSM_GetGlobalDebug();
    GSM_SMSMessage sms;
    unsigned char buffer[512];
    for (const auto& pdu : kReceived) {
        // DecodeHexBin turns the hex text into bytes in buffer; pdu.size() / 2 is the byte count,
        // e.g. 56 hex characters give 28 bytes.
        DecodeHexBin(buffer, reinterpret_cast<const unsigned char*>(pdu.data()), pdu.size());
        size_t pos = 0;
        // sms is reused for every PDU, so it is reset to defaults before each decode.
        GSM_SetDefaultSMSData(&sms);
        if (GSM_DecodePDUFrame(di, &sms, buffer, pdu.size() / 2, &pos, TRUE) != ERR_NONE) {
            state.SkipWithError("libgammu cannot decode the PDUs");
            return;
        }
    }
    // The hex-to-bytes step is repeated inside the timed loop, so the peer's rate covers the same
    // hex input that decodePdu starts from.
    for (auto _ : state) {
        for (const auto& pdu : kReceived) {
            DecodeHexBin(buffer, reinterpret_cast<const unsigned char*>(pdu.data()), pdu.size());
            size_t pos = 0;
            GSM_SetDefaultSMSData(&sms);
            GSM_Error error = GSM_DecodePDUFrame(di, &sms, buffer, pdu.size() / 2, &pos, TRUE);
            // Both the error code and the decoded text go to DoNotOptimize, so the compiler cannot
            // drop the decode.
            benchmark::DoNotOptimize(error);
            benchmark::DoNotOptimize(sms.Text);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kReceived.size()));
}

// Number and text are converted to QString once, before timing; each iteration encodes all
// kOutgoing messages.
void BM_OursEncode(benchmark::State& state) {
    dm::Deskmate ctx;
    std::vector<std::pair<QString, QString>> messages;
    for (const auto& m : kOutgoing) messages.emplace_back(QString::fromUtf8(m.number), QString::fromUtf8(m.text));
    for (auto _ : state) {
        for (const auto& [number, text] : messages) {
            int32_t codePage = 0;
            int16_t force = 0;
            QString command = dm::tz_pdu_encode(ctx, number, text, QString(), codePage, force);
            benchmark::DoNotOptimize(command);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * messages.size()));
}

// The libgammu messages are filled once, before timing; the loop times only frame encoding and the
// hex conversion.
void BM_GammuEncode(benchmark::State& state) {
    GSM_Debug_Info* di = GSM_GetGlobalDebug();
    std::vector<GSM_SMSMessage> messages(kOutgoing.size());
    for (size_t i = 0; i < kOutgoing.size(); ++i) {
        GSM_SMSMessage& sms = messages[i];
        GSM_SetDefaultSMSData(&sms);
        sms.PDU = SMS_Submit;
        sms.SMSC.Location = 0;
        // Zeroing the first two bytes leaves the SMSC number empty.
        sms.SMSC.Number[0] = sms.SMSC.Number[1] = 0;
        sms.SMSC.Validity.Format = SMS_Validity_RelativeFormat;
        sms.SMSC.Validity.Relative = GSM_ValidityPeriod(0xAA);  // 4 days, as ours
        sms.Coding = kOutgoing[i].ucs2 ? SMS_Coding_Unicode_No_Compression : SMS_Coding_Default_No_Compression;
        sms.UDH.Type = UDH_NoUDH;
        // DecodeUTF8 converts the UTF-8 number and text into libgammu's own string form inside the
        // struct.
        DecodeUTF8(sms.Number, kOutgoing[i].number, strlen(kOutgoing[i].number));
        DecodeUTF8(sms.Text, kOutgoing[i].text, strlen(kOutgoing[i].text));
    }
    unsigned char frame[512];
    // Room for every frame byte as two hex characters plus a terminator: 2 × 512 + 1 = 1025, below
    // 1100.
    char hex[1100];
    // A peer that failed fast would flatter itself, so its first frame must encode. The phone
    // layout is the one libgammu's AT driver fills before it writes the modem's PDU in hex.
    int checkLength = 0;
    if (GSM_EncodeSMSFrame(di, &messages[0], frame, PHONE_SMSSubmit, &checkLength, TRUE) != ERR_NONE) {
        state.SkipWithError("libgammu cannot encode the messages");
        return;
    }
    for (auto _ : state) {
        for (GSM_SMSMessage& sms : messages) {
            int length = 0;
            GSM_Error error = GSM_EncodeSMSFrame(di, &sms, frame, PHONE_SMSSubmit, &length, TRUE);
            // The length written by the encode sets how many frame bytes are turned into hex.
            EncodeHexBin(hex, frame, size_t(length));
            benchmark::DoNotOptimize(error);
            benchmark::DoNotOptimize(hex);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * messages.size()));
}

BENCHMARK(BM_OursDecode);
BENCHMARK(BM_GammuDecode);
BENCHMARK(BM_OursEncode);
BENCHMARK(BM_GammuEncode);

// Keeps each benchmark's rate for the summary.
class RateReporter : public benchmark::ConsoleReporter {
  public:
    // Prints the runs as the console reporter does, then stores each run's items_per_second under
    // its benchmark name; a run without that counter, such as one skipped with an error, leaves no
    // entry.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) rates[run.benchmark_name()] = it->second.value;
        }
    }
    // A missing name read through operator[] in main is inserted as 0, which the ratio checks
    // treat as no rate.
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& r = reporter.rates;
    // A zero or missing libgammu rate gives 0 instead of dividing by zero; e.g. ours at 200,000
    // PDU/s against 100,000 gives 2.00.
    const double decode = r["BM_GammuDecode"] > 0 ? r["BM_OursDecode"] / r["BM_GammuDecode"] : 0;
    const double encode = r["BM_GammuEncode"] > 0 ? r["BM_OursEncode"] / r["BM_GammuEncode"] : 0;
    std::printf("decode: ours %.0f PDU/s, libgammu %.0f PDU/s, ratio %.2f\n", r["BM_OursDecode"], r["BM_GammuDecode"],
                decode);
    std::printf("encode: ours %.0f PDU/s, libgammu %.0f PDU/s, ratio %.2f\n", r["BM_OursEncode"], r["BM_GammuEncode"],
                encode);
    // The last line takes the lower ratio, e.g. decode 2.00 and encode 0.80 print "ratio 0.80".
    std::printf("ratio %.2f\n", decode < encode ? decode : encode);
    // Returns 0 in every case; only the printed ratio carries the result.
    return 0;
}
