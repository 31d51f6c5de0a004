/** The application's version; the update check compares the published one against it. */
export const APP_VERSION = '1.0.0';

/** The maker's version document: {"version": "x.y.z", "downloadUrl": "https://…"}. */
export const VERSION_ENDPOINT = 'https://penwick.app/version.json';

/** The maker's web site, opened from the About dialog. */
export const SITE_URL = 'https://penwick.app';
