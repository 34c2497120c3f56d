package ombrix.controllers;

/** Keeps the package present in the SDK, since every designed module imports it on demand. */
final class ControllersPackage
{
    private ControllersPackage() {}
}
