// libFuzzer target: the PDU decoder, the septet unpacker and the text of the user data must
// take any modem line without a crash or a sanitizer report.
#include "codec/Concat.h"
#include "codec/GsmAlphabet.h"
#include "codec/PduCodec.h"
#include "codec/SimName.h"
#include "platform/Deskmate.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    dm::Deskmate ctx;

    QStringList errors;
    const dm::PDU_MSG msg = dm::decodePdu(input, &errors);
    int32_t codePage = 0;
    dm::tz_pdu_text(ctx, msg, codePage);
    // The same user data read with and without a header, in both alphabets.
    for (int16_t alphabet : {0, 2})
        for (bool header : {false, true}) dm::userDataToText(ctx, alphabet, input, int(size), header, codePage);

    QString error;
    dm::tz_gsm_to_text(dm::tz_pdu_octet_to_septet(input, &error));
    dm::tz_concat_info(input);
    dm::tz_sim_name_decode(ctx, input);
    return 0;
}
