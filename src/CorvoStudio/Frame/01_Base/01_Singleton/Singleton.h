#pragma once

namespace CorvoStudio::Frame::_01_Base {

// A plain object made on first use and kept for the whole process. T needs a parameterless
// constructor reachable from Singleton<T> (public, or Singleton<T> as a friend).
template <class T> class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;
};

} // namespace CorvoStudio::Frame::_01_Base
