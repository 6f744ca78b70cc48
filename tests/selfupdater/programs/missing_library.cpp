// A library that a test program needs and a package leaves out.
int orvandoTestMissingLibrary()
{
    return 3;
}
