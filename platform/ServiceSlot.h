#pragma once
// An owned service that can be taken away while other threads still call it.
//
// Callers reach the service through a Lease, which keeps it alive for the
// duration of one call. reset() first makes new leases fail, then waits for
// the leases in flight to end, and only then destroys the service, on the
// calling thread. A service's destructor may stop and join its own threads;
// those threads may still ask for a lease and simply get none.
//
// reset() must not be called while the calling thread holds a lease of the
// same slot.
#include <condition_variable>
#include <memory>
#include <mutex>

template <class T>
class ServiceSlot {
public:
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept
            : mSlot(other.mSlot)
            , mService(other.mService)
        {
            other.mSlot = nullptr;
            other.mService = nullptr;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease()
        {
            if (mSlot)
                mSlot->endLease();
        }

        explicit operator bool() const { return mService != nullptr; }
        T* get() const { return mService; }
        T* operator->() const { return mService; }
        T& operator*() const { return *mService; }

    private:
        friend class ServiceSlot;
        Lease(ServiceSlot* slot, T* service)
            : mSlot(slot)
            , mService(service)
        {
        }
        ServiceSlot* mSlot = nullptr;
        T* mService = nullptr;
    };

    explicit ServiceSlot(std::unique_ptr<T> service = nullptr)
        : mService(std::move(service))
    {
    }
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;
    ~ServiceSlot() { reset(); }

    // The service for one call; empty once the service is gone.
    Lease lease()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mService)
            return Lease();
        ++mLeases;
        return Lease(this, mService.get());
    }

    bool exists() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mService != nullptr;
    }

    // Takes the service away and destroys it once no call is using it.
    void reset()
    {
        std::unique_ptr<T> doomed;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            doomed = std::move(mService);
            mIdle.wait(lock, [this] { return mLeases == 0; });
        }
        doomed.reset();
    }

private:
    void endLease()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (--mLeases == 0)
            mIdle.notify_all();
    }

    mutable std::mutex mMutex;
    std::condition_variable mIdle;
    std::unique_ptr<T> mService;
    int mLeases = 0;
};
