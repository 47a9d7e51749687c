/*
 * Turns named sound descriptions into sample clips and caches them by name. A name first waits in
 * pending_ with its parsed description or a running worker, its length already known, then moves
 * to clips_ once its samples exist or have failed. Asking ahead starts that path, and collect()
 * ends it on the calling thread. The maps are touched only on the caller's side, since workers get
 * their own copy of the description and hand samples back through a future.
 */
#include "engine/audio/clip_library.hpp"

#include <chrono>
#include <cmath>

#include "engine/audio/sound_description.hpp"
#include "engine/audio/synth.hpp"
#include "engine/base/files.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"
#include "engine/base/threads.hpp"

namespace eng {

ClipLibrary::ClipLibrary(std::string directory, int sample_rate)
    : directory_(std::move(directory)), sample_rate_(sample_rate) {}

// Each future's destructor waits for its worker, so none outlives the library.
ClipLibrary::~ClipLibrary() = default;

const std::shared_ptr<const Clip>& ClipLibrary::silent() {
    static const std::shared_ptr<const Clip> clip = std::make_shared<const Clip>();
    return clip;
}

// Puts an empty clip of length 0 under the name, so the lookups by at() after a failed prefetch
// still find an entry.
void ClipLibrary::keep_silent(const std::string& name) {
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    clip->sample_rate = sample_rate_;
    // A failure is cached too, so a broken sound logs once, not on every play.
    clips_[name] = std::move(clip);
}

// On return a name that is not empty is in clips_ (made or failed) or in pending_; get() and
// length() rely on this.
void ClipLibrary::prefetch(const std::string& name) {
    if (name.empty() || cached(name) || pending(name)) return;
    // Reading and checking the description is quick and logs on this thread; only the samples
    // are made on a worker.
    const std::string file = path_of(name);
    const auto text = read_file(file);
    if (!text) {
        error_log("sound \"" + name + "\": cannot read " + file + " (no such file?); it stays silent");
        keep_silent(name);
        return;
    }
    SoundDescription description;
    try {
        description = parse_sound_description(*text);
    } catch (const DescriptionError& e) {
        error_log("sound \"" + name + "\": " + file + ": " + e.what() + "; it stays silent");
        keep_silent(name);
        return;
    }
    // For example, 0.33333 s at 44100 Hz is 14699.85 samples, rounded to 14700, so the length kept
    // is 14700 / 44100 s.
    Pending p;
    // The same count of samples synthesize makes, so the length is exact before they exist.
    p.length = static_cast<double>(std::llround(description.length() * sample_rate_)) / sample_rate_;
    // With synthesis ahead off the description is only kept, and samples are made when a clip is
    // asked for, so asking for lengths alone costs no synthesis.
    if (!ahead_) {
        p.later = std::move(description);
    } else if (!kWorkerThreads) {
        p.later = std::move(description);
        p.queued = true;
    } else {
        p.samples = std::async(std::launch::async, [d = std::move(description), rate = sample_rate_] {
            return synthesize(d, rate);
        });
    }
    pending_.emplace(name, std::move(p));
}

// Switching on starts everything kept so far. Switching off only affects later prefetches: workers
// already running finish, and queued entries stay queued.
void ClipLibrary::set_synthesis_ahead(bool ahead) {
    if (ahead && !ahead_)
        for (auto& [name, p] : pending_) {
            if (!p.later) continue;
            if (!kWorkerThreads) {
                p.queued = true;  // made between frames
                continue;
            }
            p.samples = std::async(std::launch::async, [d = std::move(*p.later), rate = sample_rate_] {
                return synthesize(d, rate);
            });
            // A description left in `later` would make collect() synthesise from the moved-out
            // value and ignore the worker's samples.
            p.later.reset();
        }
    ahead_ = ahead;
}

// The name must be pending, as the iterator is not checked. Waits if the worker is still busy; an
// exception thrown there comes out of the future's get() here.
void ClipLibrary::collect(const std::string& name) {
    auto it = pending_.find(name);
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    clip->sample_rate = sample_rate_;
    TracePhase trace("sound collect");
    if (FrameTrace::on()) FrameTrace::note((it->second.later ? "synthesised on main: " : "collected: ") + name);
    try {
        clip->samples = it->second.later ? synthesize(*it->second.later, sample_rate_) : it->second.samples.get();
    } catch (const std::exception& e) {
        error_log("sound \"" + name + "\": synthesis failed: " + e.what() + "; it stays silent");
        clip->samples.clear();
    }
    pending_.erase(it);
    clips_[name] = std::move(clip);
}

std::shared_ptr<const Clip> ClipLibrary::get(const std::string& name) {
    if (name.empty()) return silent();
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (!pending(name)) prefetch(name);
    // Checked again because a failed prefetch goes straight to clips_ and leaves nothing to
    // collect.
    if (pending(name)) collect(name);
    return clips_.at(name);
}

std::shared_ptr<const Clip> ClipLibrary::get_if_ready(const std::string& name) {
    if (name.empty()) return silent();
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Nobody asked ahead for this one: made now, as before there was a background.
    if (!pending(name)) return get(name);
    const Pending& p = pending_.at(name);
    // A queued entry stays null here until synthesise_one_queued() reaches it; one kept with
    // synthesis ahead off is made on the spot below.
    if (p.queued) return nullptr;
    if (!p.later && p.samples.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    collect(name);
    return clips_.at(name);
}

// Makes at most one clip a call and returns false when none is queued. The loop must end after
// collect(), which erases from the map being walked.
bool ClipLibrary::synthesise_one_queued() {
    for (auto& [name, p] : pending_)
        if (p.queued) {
            const std::string made = name;  // collect() erases the entry that holds the key
            collect(made);
            return true;
        }
    return false;
}

double ClipLibrary::length(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second->length();
    prefetch(name);
    if (auto it = pending_.find(name); it != pending_.end()) return it->second.length;
    return clips_.at(name)->length();
}

// Replaces a clip already cached under the name; whoever holds the old one keeps it through its
// shared pointer.
std::shared_ptr<const Clip> ClipLibrary::define(const std::string& name, std::string_view json_text) {
    if (pending(name)) collect(name);  // its worker is done with before the name is reused
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    clip->sample_rate = sample_rate_;
    TracePhase trace("sound define");
    try {
        clip->samples = synthesize(parse_sound_description(json_text), sample_rate_);
    } catch (const DescriptionError& e) {
        error_log("sound \"" + name + "\": (text for \"" + name + "\"): " + e.what() + "; it stays silent");
    }
    clips_[name] = clip;
    return clip;
}

}  // namespace eng
