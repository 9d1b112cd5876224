package com.orbelco.brqs.dorvelta.probe;

/** A class without the activity getter: only its static methods can be reached. */
public class NoActivity {
    public static String lastUrl;

    public static void openURL(String url) { lastUrl = url; }

    public String getSDKPlatformName() { return "unreachable"; }
}
