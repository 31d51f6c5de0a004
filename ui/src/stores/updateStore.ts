import { create } from 'zustand';
import { APP_VERSION, VERSION_ENDPOINT } from '@/config';
import { isNewerVersion } from '@/lib/version';

export interface UpdateStoreState {
  updateAvailable: boolean;
  downloadUrl: string;
  checkForUpdates: () => Promise<void>;
}

interface UpdateInfo {
  version: string;
  downloadUrl: string;
}

function isUpdateInfo(value: unknown): value is UpdateInfo {
  if (typeof value !== 'object' || value === null) return false;
  const info = value as Record<string, unknown>;
  return typeof info.version === 'string' && typeof info.downloadUrl === 'string';
}

// The address comes from the network and is handed to the system opener: only https is taken.
function isHttpsUrl(address: string): boolean {
  try {
    return new URL(address).protocol === 'https:';
  } catch {
    return false;
  }
}

async function fetchUpdateInfo(): Promise<UpdateInfo | null> {
  const response = await fetch(VERSION_ENDPOINT);
  if (!response.ok) return null;
  const body: unknown = await response.json();
  return isUpdateInfo(body) ? body : null;
}

export const useUpdateStore = create<UpdateStoreState>()((set) => ({
  updateAvailable: false,
  downloadUrl: '',
  checkForUpdates: async () => {
    try {
      const info = await fetchUpdateInfo();
      if (!info || !isHttpsUrl(info.downloadUrl)) return;
      if (!isNewerVersion(info.version, APP_VERSION)) return;
      set({ updateAvailable: true, downloadUrl: info.downloadUrl });
    } catch {
      // Offline, refused or malformed: the check stays silent.
    }
  },
}));
