package com.orbelco.brqs.dorvelta.probe;

/** An activity whose methods fail with an exception. */
public class Throws {
    private static final Throws INSTANCE = new Throws();

    public static Object cppCall_logsth() { return INSTANCE; }

    public String getSDKPlatformName() { throw new IllegalStateException("no channel"); }

    public void mirel_Login() { throw new IllegalStateException("no login"); }
}
