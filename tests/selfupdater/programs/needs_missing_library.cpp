// A program the loader cannot start once it is copied away from the
// library it needs: it dies before main, as a release missing a library.
int orvandoTestMissingLibrary();

int main()
{
    return orvandoTestMissingLibrary();
}
