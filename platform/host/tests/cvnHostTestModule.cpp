// A module for the loader tests.
extern "C" __attribute__((visibility("default"))) int cvnHostTestModuleAnswer()
{
    return 42;
}
