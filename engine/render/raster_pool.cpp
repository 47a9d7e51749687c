/*
 * Turns SVG texts into surfaces on worker threads, with one mutex guarding the job map, the queue
 * and the stop flag. A job enters both map and queue in submit, leaves the queue when a worker,
 * run_one or finish takes it, and stays in the map until finish hands its surface over or a cancel
 * drops it. Rasterising itself runs with the lock released, so other calls are not held up by it.
 */
#include "engine/render/raster_pool.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/render/texture.hpp"

namespace eng {

RasterPool::RasterPool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

RasterPool::~RasterPool() {
    {
        std::lock_guard lock(m_);
        stopping_ = true;
    }
    work_cv_.notify_all();
    // A worker in the middle of a job completes it first, so after the joins the map can be walked
    // without the lock.
    for (std::thread& t : threads_) t.join();
    for (auto& [key, job] : jobs_)
        if (job->surface) SDL_FreeSurface(job->surface);
}

SDL_Surface* RasterPool::rasterise(const std::string& svg, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    // Height 0 lets SDL_image derive it from the SVG's proportions.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    if (s) measure_opacity(*s);  // the rasteriser's pixels are 32-bit, alpha in the top byte
    return s;
}

void RasterPool::submit(Key key, std::string svg, int width) {
    {
        std::lock_guard lock(m_);
        // A key already held keeps its first text and width until it is finished or cancelled.
        if (jobs_.count(key)) return;
        auto job = std::make_shared<Job>();
        job->svg = std::move(svg);
        job->width = width;
        jobs_.emplace(key, std::move(job));
        queue_.push_back(key);
    }
    work_cv_.notify_one();
}

bool RasterPool::has(Key key) const {
    std::lock_guard lock(m_);
    return jobs_.count(key) != 0;
}

bool RasterPool::done(Key key) const {
    std::lock_guard lock(m_);
    auto it = jobs_.find(key);
    return it != jobs_.end() && it->second->state == Job::State::Done;
}

SDL_Surface* RasterPool::finish(Key key) {
    std::unique_lock lock(m_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return nullptr;
    // This shared copy keeps the job alive while the lock is released, even if its map entry goes.
    std::shared_ptr<Job> job = it->second;
    if (job->state == Job::State::Queued) {
        // Wanted now: done here rather than after whatever is queued before it.
        std::erase(queue_, key);
        job->state = Job::State::Running;
        lock.unlock();
        SDL_Surface* s = rasterise(job->svg, job->width);
        lock.lock();
        job->surface = s;
        job->state = Job::State::Done;
    }
    // Passes at once if the job was made above or earlier; otherwise sleeps until run_front
    // reports it.
    done_cv_.wait(lock, [&] { return job->state == Job::State::Done; });
    SDL_Surface* s = job->surface;
    job->surface = nullptr;
    jobs_.erase(key);
    return s;
}

void RasterPool::cancel(Key key) {
    std::lock_guard lock(m_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return;
    std::erase(queue_, key);
    if (it->second->surface) SDL_FreeSurface(it->second->surface);
    it->second->surface = nullptr;
    it->second->cancelled = true;
    jobs_.erase(it);
}

void RasterPool::cancel_all() {
    std::lock_guard lock(m_);
    queue_.clear();
    for (auto& [key, job] : jobs_) {
        if (job->surface) SDL_FreeSurface(job->surface);
        job->surface = nullptr;
        job->cancelled = true;
    }
    jobs_.clear();
}

bool RasterPool::run_one() {
    std::unique_lock lock(m_);
    if (queue_.empty()) return false;
    run_front(lock);
    return true;
}

void RasterPool::run_front(std::unique_lock<std::mutex>& lock) {
    const Key key = queue_.front();
    queue_.pop_front();
    // Every queued key has a map entry, since cancelling removes both, so at() finds it.
    std::shared_ptr<Job> job = jobs_.at(key);
    job->state = Job::State::Running;
    lock.unlock();
    SDL_Surface* s = rasterise(job->svg, job->width);
    lock.lock();
    // A job cancelled meanwhile has left the map, so its surface has no other owner and is freed
    // here.
    if (job->cancelled) {
        if (s) SDL_FreeSurface(s);
    } else {
        job->surface = s;
    }
    job->state = Job::State::Done;
    // Wakes all waiters, as each may want a different job.
    done_cv_.notify_all();
}

void RasterPool::work() {
    std::unique_lock lock(m_);
    while (true) {
        work_cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Checked before the queue, so jobs still queued at shutdown are never started.
        if (stopping_) return;
        run_front(lock);
    }
}

}  // namespace eng
