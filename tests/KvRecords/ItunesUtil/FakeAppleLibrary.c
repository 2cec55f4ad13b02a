/* A stand-in for one Apple desktop library: each build exports the names its
   test looks up, and leaves the others out. */

#if defined(FAKE_COREFOUNDATION)
const void* __CFStringMakeConstantString(const char* text)
{
    return text;
}
void CFRelease(const void* object)
{
    (void)object;
}
const int kCFBooleanTrue = 1;
#elif defined(FAKE_COREFOUNDATION_WITHOUT_KEY)
void CFRelease(const void* object)
{
    (void)object;
}
#elif defined(FAKE_MOBILEDEVICE)
int AMDeviceNotificationSubscribe(void* callback, int unused1, int unused2, void* context, void** notification)
{
    (void)callback, (void)unused1, (void)unused2, (void)context;
    *notification = 0;
    return 0;
}
#elif defined(FAKE_AIRTRAFFICHOST)
void* ATHostConnectionReadMessage(void* connection)
{
    return connection;
}
#endif
