// Linked into every program and test of the sanitizer build, and nowhere else.
//
// At exit, freeglut closes the X display, and Mesa's GLX then unloads the GL driver before the
// leak check runs. The driver keeps a few buffers until the end of the process; once its code
// is unmapped the leak report can no longer say which library made them, so no suppression
// could name them. Leaving every shared library mapped until the process ends keeps each
// allocation attributed to the library that made it.

extern "C" int dlclose(void *)
{
    return 0;
}
