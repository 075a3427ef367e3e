/*
 * Compresses one channel of float samples into an Ogg Vorbis file held in a string. Samples enter
 * the analysis stage in chunks; finished blocks come back as packets, which the Ogg stream gathers
 * into pages that are appended to the output. One Encoder object holds the library state for a
 * single call and releases it on each return path.
 */
#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace OrvekGames::Audio::Synth {

namespace {

// A fixed stream serial keeps the files the same from build to build.
constexpr int kSerial = 0x4A454C4C;
constexpr int kChunkFrames = 4096;

void AppendPage(const ogg_page& page, std::string& out) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

/// The encoder's state, torn down in reverse order of set-up.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream are all initialised. When the encoder refuses the settings it
    // is still false, and the destructor clears only the comment and info.
    bool dspReady = false;

    ~Encoder() {
        if (dspReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    // Takes every finished block through the bit-rate manager into pages.
    void Drain(std::string& out) {
        ogg_packet packet;
        ogg_page page;
        // A block appears only when enough samples have gathered, so one call may yield none or
        // several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                // Pages come out here as they fill; a partly filled one stays in the stream for
                // later packets or the final flush.
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) AppendPage(page, out);
            }
        }
    }
};

}  // namespace

bool OggVorbisWriter::Encode(const std::vector<float>& samples, int sampleRate, float quality, std::string& bytes,
                             std::string& error) {
    Encoder e;
    vorbis_info_init(&e.info);
    vorbis_comment_init(&e.comment);
    if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, quality) != 0) {
        error = "the Vorbis encoder refuses " + std::to_string(sampleRate) + " Hz at quality " + std::to_string(quality);
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "sfx");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, kSerial);
    e.dspReady = true;

    // Cleared only after the settings are accepted, so a refusal leaves the caller's bytes as they
    // were.
    bytes.clear();
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &identification, &comments, &codebooks);
    // A Vorbis stream must open with these three packets in this order.
    ogg_stream_packetin(&e.stream, &identification);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers get pages of their own, so the audio starts on a fresh page.
    while (ogg_stream_flush(&e.stream, &page)) AppendPage(page, bytes);

    for (size_t at = 0; at < samples.size(); at += kChunkFrames) {
        // The last chunk may be short: 10000 samples go in as 4096, 4096 and 1808.
        const size_t count = std::min<size_t>(kChunkFrames, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
        e.Drain(bytes);
    }
    // The drain after this collects the blocks the encoder still held back while waiting for more
    // samples; without it the clip would lose its end.
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    e.Drain(bytes);
    while (ogg_stream_flush(&e.stream, &page)) AppendPage(page, bytes);
    return true;
}

}  // namespace OrvekGames::Audio::Synth
