// ThreadSanitizer's options and suppressions, linked into every program of a
// ThreadSanitizer build; most of them are built on Qt. Qt is not
// instrumented: the sanitizer sees our code's accesses but not what Qt does
// inside. What stays out of its view is Qt's own:
//  - ignore_noninstrumented_modules: interceptors (memcpy, free, ...) called
//    from inside uninstrumented libraries (Qt, its plugins and the system
//    libraries they drive) check no memory, like the rest of those
//    libraries' code; their locks and threads are still followed.
//  - qt_static_metacall and QtPrivate::FunctorCall as the top frame: the
//    unpacking of a signal's arguments (moc's for string connections, Qt's
//    header template for typed ones), which a blocking queued call reads
//    from the waiting emitter's stack. Inlined, that template's frame shows
//    only as "call" in qobjectdefs_impl.h, so the file is named too.
//  - a moc-generated signal function as the top frame: the emitter writing
//    its arguments on its stack again, in a later emit, where an earlier
//    blocking call's receiver read them (Qt's semaphore orders the two).
//    The receiver's read matches the line above when its stack is restored;
//    this one is for when it is not.
//  - history_size=7: the longest access history, so that in long runs the
//    stack of such an argument read is still restored and the suppression
//    of qt_static_metacall can match it.
// Our own code stays checked, also where Qt calls it (copy constructors of
// queued arguments, slots); ThreadHandOver.h shows the sanitizer Qt's
// hand-overs of queued copies, and the answer a slot writes for a waiting
// emitter is handed over by the slot (handOver) and taken over by the
// emitter after its emit (takeOver).

extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1:history_size=7";
}

extern "C" const char* __tsan_default_suppressions()
{
    return "race_top:qt_static_metacall\n"
           "race_top:QtPrivate::FunctorCall\n"
           "race_top:qobjectdefs_impl.h\n"
           "race_top:/moc_\n";
}
