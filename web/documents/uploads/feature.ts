// Uploads: the insert menus' and slash panel's picture and file commands, the editor's paste and
// drop hook, and the image upload of the output features. Its module loads on first use.

import { defineFeature } from '../../shell/features/declaration';
import { featureCommand } from '../../shell/featureModules';

export const uploadsFeature = defineFeature({
  name: 'uploads',
  operations: ['triggerImageUpload', 'triggerFileUpload', 'uploadFiles', 'uploadImage', 'checkAndUploadLocalFiles'],
  load: () =>
    import('./uploads').then(
      ({ triggerImageUpload, triggerFileUpload, uploadFiles, uploadImage, checkAndUploadLocalFiles }) => ({
        triggerImageUpload,
        triggerFileUpload,
        uploadFiles,
        uploadImage,
        checkAndUploadLocalFiles,
      }),
    ),
  commands: [
    {
      id: 'uploadImage',
      textKey: 'uploadImage',
      icon: 'fas fa-image',
      run: featureCommand('triggerImageUpload'),
      slashActions: ['uploadImage'],
    },
    {
      id: 'uploadFile',
      textKey: 'uploadFile',
      icon: 'fas fa-file-upload',
      run: featureCommand('triggerFileUpload'),
      slashActions: ['uploadFile'],
    },
  ],
});
