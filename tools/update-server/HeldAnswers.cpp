/*
 * Blocks the calling thread until its answer is let go, polling one file and reporting through
 * another. A hold() that returns true has raised mWaiting and needs one answered() to lower it
 * again; false has raised nothing.
 */
#include "HeldAnswers.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace updateserver {

void HeldAnswers::setControlDir(const std::string& dir)
{
    mDir = dir;
    publish(0);
}

bool HeldAnswers::released(int serial) const
{
    if (mDir.empty())
        return false;
    std::ifstream in(mDir + "/release");
    int last = -1;
    // With 5 in the file, serials up to 5 go and 6 waits; an unreadable number releases nothing.
    return in >> last && last >= serial;
}

bool HeldAnswers::hold(int serial)
{
    if (released(serial))
        return false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Counting and writing under one lock keeps the published numbers in order.
        publish(++mWaiting);
    }
    while (!mStopping && !released(serial))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

void HeldAnswers::answered()
{
    std::lock_guard<std::mutex> lock(mMutex);
    publish(--mWaiting);
}

void HeldAnswers::publish(int waiting)
{
    if (mDir.empty())
        return;
    // Whole or not at all: a reader never sees half a number.
    const std::string path = mDir + "/held";
    {
        std::ofstream out(path + ".new", std::ios::trunc);
        out << waiting << "\n";
    }
    std::rename((path + ".new").c_str(), path.c_str());
}

} // namespace updateserver
