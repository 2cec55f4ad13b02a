#pragma once

// Hand-overs of memory between threads through Qt. Qt orders them with its
// own locks, but Qt is not built for ThreadSanitizer, so a sanitizer build
// cannot see those locks; these functions tell it. In other builds they do
// nothing (and registerQueuedMetaType is qRegisterMetaType).
//
//  - handOver(key) on the giving thread, takeOver(key) on the taking one,
//    for an object passed through a queued signal or event.
//  - registerQueuedMetaType<T>(name): a type whose copies travel in queued
//    signals. Qt copies the argument on the emitting thread, before the
//    event is queued, and the receiving thread reads and destroys the copy;
//    the copy is handed over to every queued call delivered after it, the
//    way Qt's event queue lock orders them. What the copy constructor itself
//    reads or writes stays checked.

#include <QMetaType>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);

inline void handOver(void* key)
{
    __tsan_release(key);
}
inline void takeOver(void* key)
{
    __tsan_acquire(key);
}

namespace kvhandover {

// Delivering a queued call (QEvent::MetaCall) takes over what was queued
// before it; installed once, by the first registerQueuedMetaType.
void takeOverQueuedCalls();
void handOverQueuedCopy();
void takeOverQueuedCopy();

template <typename T>
struct QueuedCopy
{
    static void* construct(void* where, const void* copy)
    {
        void* made = QtMetaTypePrivate::QMetaTypeFunctionHelper<T>::Construct(where, copy);
        handOverQueuedCopy();
        return made;
    }
    static void destruct(void* copy)
    {
        // Also when the call is dropped undelivered (its receiver was deleted).
        takeOverQueuedCopy();
        QtMetaTypePrivate::QMetaTypeFunctionHelper<T>::Destruct(copy);
    }
};

} // namespace kvhandover

// Register before the type's first use in a connection or a QVariant.
template <typename T>
int registerQueuedMetaType(const char* name)
{
    kvhandover::takeOverQueuedCalls();
    const int id = QMetaType::registerNormalizedType(
        QMetaObject::normalizedType(name), kvhandover::QueuedCopy<T>::destruct, kvhandover::QueuedCopy<T>::construct,
        int(sizeof(T)),
        QMetaType::TypeFlags(QtPrivate::QMetaTypeTypeFlags<T>::Flags) | QMetaType::WasDeclaredAsMetaType,
        QtPrivate::MetaObjectForType<T>::value());
    QtPrivate::SequentialContainerConverterHelper<T>::registerConverter(id);
    QtPrivate::AssociativeContainerConverterHelper<T>::registerConverter(id);
    QtPrivate::MetaTypePairHelper<T>::registerConverter(id);
    QtPrivate::MetaTypeSmartPointerHelper<T>::registerConverter(id);
    return id;
}
#else
inline void handOver(void*)
{
}
inline void takeOver(void*)
{
}

template <typename T>
int registerQueuedMetaType(const char* name)
{
    return qRegisterMetaType<T>(name);
}
#endif
