package ombrix.sources;

/** Keeps the package present in the SDK, since every designed module imports it on demand. */
final class SourcesPackage
{
    private SourcesPackage() {}
}
