/*
 * Turns the JSON text of a sound into a range-checked SoundDescription, or throws a
 * DescriptionError that carries the path of the offending field. The text is checked for nesting
 * and parsed, then read as an effect, voice by voice, or as music, track by track and note by
 * note. At each object a Reader refuses unknown keys before any value is used, and its getters
 * then apply defaults and limits. Rules that tie several fields together, such as a slide needing
 * a start or the limit on total length, are checked where those fields meet.
 */
#include "engine/audio/sound_description.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/base/json_nesting.hpp"

namespace eng {

using nlohmann::json;

namespace {

constexpr double kMaxLength = 60.0;  // a sound longer than this is a mistake in the file
constexpr double kShortestBeats = 1.0 / 64;

std::string join(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names) out += (out.empty() ? "" : " ") + std::string(n);
    return out;
}

// Reads one JSON object, knows the path to it for messages, and refuses keys it does not know,
// so a typo like "atack" is an error rather than a silently ignored setting.
class Reader {
public:
    // Keeps a reference to `j`, so the JSON must outlive the Reader. A "comment" key is accepted
    // in every object whatever its value. Keys are checked here, so a misspelt one is reported
    // before any missing or out-of-range value of the same object.
    Reader(const json& j, std::string path, std::initializer_list<const char*> known) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) throw DescriptionError(path_, "expected an object, got " + j_.dump());
        for (const auto& [key, value] : j_.items()) {
            bool ok = key == "comment";
            for (const char* k : known) ok = ok || key == k;
            if (!ok) throw DescriptionError(at(key), "unknown key (known: " + join(known) + ")");
        }
    }

    // The top-level object has an empty path, so its keys stand alone; deeper ones are joined by a
    // point, as in "voices[0].envelope.attack".
    std::string at(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }
    bool has(const char* key) const { return j_.contains(key); }
    // Call has() first: on a const object, json's operator[] is undefined for a missing key.
    const json& raw(const char* key) const { return j_[key]; }

    // The limits apply only to a value in the file; the fallback is returned unchecked. A key set
    // to null counts as present and is refused as not a number.
    double number(const char* key, double fallback, double lo, double hi) const {
        if (!has(key)) return fallback;
        return require_number(key, lo, hi);
    }
    double require_number(const char* key, double lo, double hi) const {
        if (!has(key)) throw DescriptionError(at(key), "missing; expected a number from " + fmt(lo) + " to " + fmt(hi));
        const json& v = j_[key];
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
            throw DescriptionError(at(key), "expected a number from " + fmt(lo) + " to " + fmt(hi) + ", got " + v.dump());
        return v.get<double>();
    }
    std::optional<double> optional_number(const char* key, double lo, double hi) const {
        if (!has(key)) return std::nullopt;
        return require_number(key, lo, hi);
    }
    int integer(const char* key, int fallback, int lo, int hi) const {
        if (!has(key)) return fallback;
        const json& v = j_[key];
        // 3.0 is refused, since JSON reads it as a floating-point number. An unsigned value too
        // big for long long turns negative here (18446744073709551615 becomes -1) and so fails a
        // `lo` of 0 or more. As `hi` is an int, the cast below loses nothing.
        if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
            throw DescriptionError(at(key), "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                                ", got " + v.dump());
        return static_cast<int>(v.get<long long>());
    }
    std::string string(const char* key, const std::string& fallback) const {
        if (!has(key)) return fallback;
        if (!j_[key].is_string()) throw DescriptionError(at(key), "expected a string, got " + j_[key].dump());
        return j_[key].get<std::string>();
    }

    // %g keeps limits short in messages: 0.001 stays "0.001", where std::to_string would write
    // "0.001000".
    static std::string fmt(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

private:
    const json& j_;
    std::string path_;
};

// A missing key gives a sine. That reaches only music tracks, because parse_voice() insists on
// "wave" before it comes here.
Wave parse_wave(const Reader& r, const char* key) {
    const std::string name = r.string(key, "sine");
    static const std::pair<const char*, Wave> waves[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    for (const auto& [n, w] : waves)
        if (name == n) return w;
    throw DescriptionError(r.at(key), "unknown waveform \"" + name + "\" (known: sine square triangle saw noise)");
}

// Each setting left out keeps the default that Envelope itself has, also when the whole object is
// missing.
Envelope parse_envelope(const Reader& parent) {
    Envelope e;
    if (!parent.has("envelope")) return e;
    Reader r(parent.raw("envelope"), parent.at("envelope"), {"attack", "decay", "sustain", "release"});
    e.attack = r.number("attack", e.attack, 0, kMaxLength);
    e.decay = r.number("decay", e.decay, 0, kMaxLength);
    e.sustain = r.number("sustain", e.sustain, 0, 1);
    e.release = r.number("release", e.release, 0, kMaxLength);
    return e;
}

// The object may be left out, but once it is there both numbers are required. `max_depth` differs
// by use: 12 for vibrato, 1 for tremolo.
Wobble parse_wobble(const Reader& parent, const char* key, double max_depth) {
    Wobble w;
    if (!parent.has(key)) return w;
    Reader r(parent.raw(key), parent.at(key), {"rate", "depth"});
    w.rate = r.require_number("rate", 0, 50);
    w.depth = r.require_number("depth", 0, max_depth);
    return w;
}

// The settings a voice and a music track's instrument share.
void parse_timbre(const Reader& r, VoiceDescription& v) {
    v.wave = parse_wave(r, "wave");
    v.volume = r.number("volume", 1.0, 0, 1);
    v.duty = r.number("duty", 0.5, 0.05, 0.95);
    v.envelope = parse_envelope(r);
    v.vibrato = parse_wobble(r, "vibrato", 12);
    v.tremolo = parse_wobble(r, "tremolo", 1);
    v.cutoff = r.optional_number("cutoff", 20, 20000);
    v.cutoff_to = r.optional_number("cutoffTo", 20, 20000);
    if (v.cutoff_to && !v.cutoff) throw DescriptionError(r.at("cutoffTo"), "needs \"cutoff\" to slide from");
}

// `clip_duration` is the duration the whole sound states, if it states one; it stands in for a
// voice that has none of its own.
VoiceDescription parse_voice(const json& j, const std::string& path, std::optional<double> clip_duration) {
    Reader r(j, path,
             {"wave", "freq", "slideTo", "start", "duration", "volume", "duty", "envelope", "vibrato", "tremolo", "cutoff",
              "cutoffTo", "crackle", "repeat", "every"});
    if (!r.has("wave")) throw DescriptionError(r.at("wave"), "missing (one of: sine square triangle saw noise)");
    VoiceDescription v;
    parse_timbre(r, v);
    // Noise may go without a frequency, which then stays 0, but a slide needs a start above 0. The
    // other waveforms must have a frequency within 20 to 20000.
    if (v.wave == Wave::Noise) {
        v.freq = r.number("freq", 0, 0, 44100);
        if (r.has("slideTo")) {
            if (v.freq <= 0) throw DescriptionError(r.at("slideTo"), "noise slides only with a \"freq\" (its change rate) above 0");
            v.slide_to = r.require_number("slideTo", 1, 44100);
        }
    } else {
        v.freq = r.require_number("freq", 20, 20000);
        v.slide_to = r.optional_number("slideTo", 20, 20000);
    }
    v.start = r.number("start", 0, 0, kMaxLength);
    // Without its own duration a voice fills what is left of the sound: in one of 2 s, a start at
    // 0.5 gives 1.5 s. A start at 2 or later leaves nothing, so it is an error rather than a zero
    // or negative length.
    if (r.has("duration"))
        v.duration = r.require_number("duration", 0.001, kMaxLength);
    else if (clip_duration && *clip_duration > v.start)
        v.duration = *clip_duration - v.start;
    else
        throw DescriptionError(r.at("duration"), "missing (needed when the sound gives no duration, or starts after it)");
    v.crackle = r.number("crackle", 0, 0, 1);
    v.repeat = r.integer("repeat", 1, 1, 100);
    v.every = r.number("every", 0, 0, kMaxLength);
    if (v.repeat > 1 && v.every <= 0) throw DescriptionError(r.at("every"), "needed (> 0) when \"repeat\" is more than 1");
    return v;
}

// A plain decimal number, the whole text: digits, point, exponent and a leading minus (no space,
// plus sign, hex or words). The browser's C++ library has no from_chars for doubles.
bool parse_plain_number(const std::string& text, double& value) {
    // strtod alone would skip leading spaces and take "+1", "0x10", "inf" and "nan"; this filter
    // stops them first.
    if (text.empty() || text[0] == '+' || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5.2" ends early and is refused, as
    // is a lone "-". A huge "1e999" passes as infinity and is left to the caller's upper limit.
    return end == text.c_str() + text.size();
}

// Splits at the first colon: "F#4:0.5" is the name "F#4" and 0.5 beats. With no colon the whole
// text is the name and the beats keep Note's default; "E5:" has an empty length and is refused. A
// rest returns before a frequency is set.
Note parse_note(const json& j, const std::string& path) {
    if (!j.is_string()) throw DescriptionError(path, "expected a note like \"C5\", \"F#4:0.5\" or \"rest:2\", got " + j.dump());
    const std::string text = j.get<std::string>();
    const auto colon = text.find(':');
    const std::string name = text.substr(0, colon);
    Note n;
    if (colon != std::string::npos) {
        const std::string beats = text.substr(colon + 1);
        double value = 0;
        // Shorter notes cannot be heard, and a bass of vanishing notes would never reach the melody's end.
        if (!parse_plain_number(beats, value) || !(value >= kShortestBeats) || value > 64)
            throw DescriptionError(path, "length \"" + beats + "\" of \"" + text + "\" must be a number of beats above 0 (at least 1/64), up to 64");
        n.beats = value;
    }
    if (name == "rest") return n;
    const auto f = note_frequency(name);
    if (!f) throw DescriptionError(path, "\"" + name + "\" is not a note (write C4..B8 with # or b, or rest)");
    n.freq = *f;
    return n;
}

// The instrument is read by the same parse_timbre() as a voice, which allows noise, so noise has
// to be refused here afterwards. A track that is returned has at least one note, and a bad note is
// named by its index, as in "melody.notes[2]".
TrackDescription parse_track(const json& j, const std::string& path) {
    Reader r(j, path, {"wave", "volume", "duty", "envelope", "vibrato", "tremolo", "cutoff", "cutoffTo", "gate", "notes"});
    TrackDescription t;
    parse_timbre(r, t.instrument);
    if (t.instrument.wave == Wave::Noise) throw DescriptionError(r.at("wave"), "a melody needs a pitched waveform, not noise");
    t.gate = r.number("gate", 0.9, 0.05, 1);
    if (!r.has("notes") || !r.raw("notes").is_array() || r.raw("notes").empty())
        throw DescriptionError(r.at("notes"), "expected a non-empty array of notes like [\"C5\", \"E5:0.5\", \"rest\"]");
    const json& notes = r.raw("notes");
    for (std::size_t i = 0; i < notes.size(); ++i)
        t.notes.push_back(parse_note(notes[i], r.at("notes") + "[" + std::to_string(i) + "]"));
    return t;
}

// A document without a "type" is an effect. One that is not an object takes that branch too, where
// the Reader refuses it with its usual message.
SoundDescription parse(const json& doc) {
    const std::string kind = doc.is_object() && doc.contains("type") && doc["type"].is_string()
                                 ? doc["type"].get<std::string>()
                                 : "effect";
    SoundDescription d;
    if (kind == "effect") {
        Reader r(doc, "", {"type", "volume", "seed", "duration", "voices"});
        d.volume = r.number("volume", 1, 0, 1);
        // The upper limit is the largest int, as integer() returns one.
        d.seed = static_cast<std::uint32_t>(r.integer("seed", 1, 0, 2147483647));
        const std::optional<double> duration = r.optional_number("duration", 0.001, kMaxLength);
        if (!r.has("voices") || !r.raw("voices").is_array() || r.raw("voices").empty())
            throw DescriptionError("voices", "expected a non-empty array of voices");
        const json& voices = r.raw("voices");
        for (std::size_t i = 0; i < voices.size(); ++i)
            d.voices.push_back(parse_voice(voices[i], "voices[" + std::to_string(i) + "]", duration));
        double longest = 0;
        for (const auto& v : d.voices) longest = std::max(longest, v.end());
        d.duration = duration.value_or(longest);
        // A duration stated in the file is already held to 60 s, so this can only catch one worked
        // out from the voices.
        if (d.duration > kMaxLength) throw DescriptionError("voices", "the sound would last " + Reader::fmt(d.duration) + " s; keep it under 60 s");
    } else if (kind == "music") {
        Reader r(doc, "", {"type", "volume", "seed", "tempo", "melody", "bass", "tail"});
        d.kind = SoundDescription::Kind::Music;
        d.volume = r.number("volume", 1, 0, 1);
        d.seed = static_cast<std::uint32_t>(r.integer("seed", 1, 0, 2147483647));
        // Required and at least 20, so length() below does not divide by zero.
        d.tempo = r.require_number("tempo", 20, 400);
        d.tail = r.number("tail", 0, 0, 10);
        if (!r.has("melody")) throw DescriptionError("melody", "missing; music needs a melody track");
        d.melody = parse_track(r.raw("melody"), "melody");
        if (r.has("bass")) d.bass = parse_track(r.raw("bass"), "bass");
        if (d.length() > kMaxLength)
            throw DescriptionError("melody.notes", "the music would last " + Reader::fmt(d.length()) + " s; keep it under 60 s");
    } else {
        throw DescriptionError("type", "unknown type \"" + kind + "\" (known: effect music)");
    }
    return d;
}

}  // namespace

double TrackDescription::beats() const {
    double total = 0;
    for (const Note& n : notes) total += n.beats;
    return total;
}

// An effect's length is the duration that parse() stored. Music is measured by its melody, rests
// included, and the bass does not count: 32 beats at tempo 120 with a tail of 1 last 32 * 60 / 120
// + 1 = 17 s.
double SoundDescription::length() const {
    if (kind == Kind::Effect) return duration;
    return melody.beats() * 60.0 / tempo + tail;
}

// The nesting check comes before json::parse, so text it objects to is never parsed. The two try
// blocks tell bad syntax from trouble in reading the parsed values, and both turn the JSON
// library's exceptions into DescriptionError.
SoundDescription parse_sound_description(std::string_view json_text) {
    json doc;
    try {
        if (const auto problem = json_nesting_problem(json_text)) throw DescriptionError("", *problem);
        doc = json::parse(json_text);
    } catch (const json::exception& e) {
        // Bad syntax and numbers beyond a double (1e309) alike.
        throw DescriptionError("", std::string("not valid JSON: ") + e.what());
    }
    try {
        return parse(doc);
    } catch (const json::exception& e) {
        throw DescriptionError("", std::string("unreadable: ") + e.what());
    }
}

// Reads a letter, an optional # or b, and an octave from 0 to 8. "A4" is key 12 * 5 + 9 = 69, so
// 440 Hz; "F#4" is key 60 + 6 = 66, about 370 Hz. Anything else gives nullopt.
std::optional<double> note_frequency(std::string_view name) {
    // Two characters at least, so that name[1] can be read below.
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Letters may be in either case, but a flat is only a small b: "bb4" is B flat, key 70. The
    // cast matters because toupper is undefined for negative chars.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // May go to -1, and a sharp may reach 12; neither is wrapped, since the sum below carries
        // it into the next octave. "Cb4" becomes key 59, the same as "B3".
        --semitone;
        ++i;
    }
    int octave = 0;
    // The number must use up the rest of the name, so "C4x" and "C#" fail. from_chars takes a
    // minus sign, hence the test for a negative octave.
    const auto [end, err] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    if (i == name.size() || err != std::errc() || end != name.data() + name.size() || octave < 0 || octave > 8)
        return std::nullopt;
    const int midi = 12 * (octave + 1) + semitone;  // A4 is key 69
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace eng
