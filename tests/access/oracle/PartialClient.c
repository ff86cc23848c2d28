/* A client library of an older release, as far as the loader can tell: it opens, but exports only
   the first entry point the program looks up. */
int OCIEnvNlsCreate(void)
{
    return -1;
}
